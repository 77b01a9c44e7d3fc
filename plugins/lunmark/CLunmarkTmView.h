/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::TmViewSpec(); Groups() lists it as
 * "Test Mode 0".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2344, built from its table.
class CLunmarkTmView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkTmView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::TmViewSpec(), parent) {}
};
