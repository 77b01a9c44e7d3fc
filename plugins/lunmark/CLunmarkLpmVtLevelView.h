/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::LpmVtLevelViewSpec(); Groups() lists it
 * as "LPM VT Level".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2330, built from its table.
class CLunmarkLpmVtLevelView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkLpmVtLevelView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::LpmVtLevelViewSpec(), parent) {}
};
