#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// LIN 2 and 3: slew rate and mode radios, the flag bank.
class CDorrinLin23View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinLin23View(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::Lin23ViewSpec(), parent) {}
};
