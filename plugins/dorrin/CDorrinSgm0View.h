#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Wetting currents of sense inputs 0 to 7: three cells and a list per input.
class CDorrinSgm0View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgm0View(QWidget* parent = nullptr)
        : CDorrinBaseView(dorrin::SenseInputViewSpec(dorrin::SenseInput::Sgm0), parent)
    {
    }
};
