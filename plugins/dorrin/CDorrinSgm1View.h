#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Wetting currents of sense inputs 8 to 15: three cells and a list per input.
class CDorrinSgm1View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgm1View(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::Sgm1), parent)
    {
    }
};
