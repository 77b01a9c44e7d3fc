/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::CompOnlyViewSpec(); Groups() lists it
 * as "LPM Comp Only".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2326, built from its table.
class CLunmarkCompOnlyView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkCompOnlyView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::CompOnlyViewSpec(), parent) {}
};
