#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// Both CAN interfaces: mode radios and the two flag banks.
class CDorrinCan01View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinCan01View(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::Can01ViewSpec(), parent) {}
};
