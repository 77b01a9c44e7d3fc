#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The MODE register with the low-power mode radios, its flags and two one-word commands.
class CDorrinModeView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinModeView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::ModeViewSpec(), parent) {}
};
