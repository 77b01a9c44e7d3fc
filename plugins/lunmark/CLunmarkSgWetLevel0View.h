/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SgWetLevel0ViewSpec(); Groups() lists
 * it as "SG Wetting Level 0".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2338, built from its table.
class CLunmarkSgWetLevel0View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSgWetLevel0View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SgWetLevel0ViewSpec(), parent) {}
};
