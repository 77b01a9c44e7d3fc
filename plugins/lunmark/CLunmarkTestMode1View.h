/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::TestMode1ViewSpec(); Groups() lists it
 * as "Test Mode 1".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2345, built from its table.
class CLunmarkTestMode1View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkTestMode1View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::TestMode1ViewSpec(), parent) {}
};
