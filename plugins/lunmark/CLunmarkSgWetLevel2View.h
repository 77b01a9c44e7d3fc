/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SgWetLevel2ViewSpec(); Groups() lists
 * it as "SG Wetting Level 2".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 999, built from its table.
class CLunmarkSgWetLevel2View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSgWetLevel2View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SgWetLevel2ViewSpec(), parent) {}
};
