#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// AMUX output selection: the channel code in cells MUX 0 to MUX 5.
class CDorrinAmuxView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinAmuxView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::AmuxViewSpec(), parent) {}
};
