#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Fast scan of the sense inputs, one cell per input.
class CDorrinSgfsView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgfsView(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::Sgfs), parent)
    {
    }
};
