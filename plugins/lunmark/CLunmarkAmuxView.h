/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::AmuxViewSpec(); Groups() lists it as
 * "Amux".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2319, built from its table.
class CLunmarkAmuxView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkAmuxView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::AmuxViewSpec(), parent) {}
};
