#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The regulator register with its VAUX and CAN 5V radios and its flag bank.
class CDorrinRegulatorView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinRegulatorView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::RegulatorViewSpec(), parent) {}
};
