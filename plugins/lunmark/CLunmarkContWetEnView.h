/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::ContWetEnViewSpec(); Groups() lists it
 * as "Cont Wet Enable".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2322, built from its table.
class CLunmarkContWetEnView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkContWetEnView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::ContWetEnViewSpec(), parent) {}
};
