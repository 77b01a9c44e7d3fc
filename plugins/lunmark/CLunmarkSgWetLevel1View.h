/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SgWetLevel1ViewSpec(); Groups() lists
 * it as "SG Wetting Level 1".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2339, built from its table.
class CLunmarkSgWetLevel1View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSgWetLevel1View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SgWetLevel1ViewSpec(), parent) {}
};
