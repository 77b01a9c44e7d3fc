/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SpWetLevelViewSpec(); Groups() lists it
 * as "SP Wetting Level".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2343, built from its table.
class CLunmarkSpWetLevelView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSpWetLevelView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SpWetLevelViewSpec(), parent) {}
};
