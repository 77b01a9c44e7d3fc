/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::IntEnViewSpec(); Groups() lists it as
 * "Interrupt Enable".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2325, built from its table.
class CLunmarkIntEnView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkIntEnView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::IntEnViewSpec(), parent) {}
};
