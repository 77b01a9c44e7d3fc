#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Delayed wake-up of the sense inputs, one cell per input.
class CDorrinSgwudView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgwudView(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::SgWud), parent)
    {
    }
};
