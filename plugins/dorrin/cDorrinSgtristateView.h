#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Tristate of the sense inputs, one cell per input.
class cDorrinSgtristateView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit cDorrinSgtristateView(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::SgTristate), parent)
    {
    }
};
