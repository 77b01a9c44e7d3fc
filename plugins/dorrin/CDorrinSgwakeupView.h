#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Wake-up enable of the sense inputs, one cell per input.
class CDorrinSgwakeupView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgwakeupView(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::SgWakeup), parent)
    {
    }
};
