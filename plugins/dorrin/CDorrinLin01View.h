#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// LIN 0 and 1: slew rate and mode radios, the flag bank.
class CDorrinLin01View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinLin01View(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::Lin01ViewSpec(), parent) {}
};
