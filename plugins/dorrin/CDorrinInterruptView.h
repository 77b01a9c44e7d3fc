#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The interrupt sources and their flag bank.
class CDorrinInterruptView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinInterruptView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::InterruptViewSpec(), parent) {}
};
