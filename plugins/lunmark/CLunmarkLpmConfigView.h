/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::LpmConfigViewSpec(); Groups() lists it
 * as "LPM Configuration".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2327, built from its table.
class CLunmarkLpmConfigView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkLpmConfigView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::LpmConfigViewSpec(), parent) {}
};
