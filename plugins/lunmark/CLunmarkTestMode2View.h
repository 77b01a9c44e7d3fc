/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::TestMode2ViewSpec(); Groups() lists it
 * as "Test Mode 2".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2346, built from its table.
class CLunmarkTestMode2View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkTestMode2View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::TestMode2ViewSpec(), parent) {}
};
