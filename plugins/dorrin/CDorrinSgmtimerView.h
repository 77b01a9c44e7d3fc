#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Pulsed or continuous wetting current, one cell per sense input.
class CDorrinSgmtimerView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgmtimerView(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::SgmTimer), parent)
    {
    }
};
