/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::ConfigViewSpec(); Groups() lists it as
 * "Configuration".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2321, built from its table.
class CLunmarkConfigView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkConfigView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::ConfigViewSpec(), parent) {}
};
