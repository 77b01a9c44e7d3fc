#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The TIMER register: each time list writes its field's code into the cells.
class CDorrinTimersView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinTimersView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::TimersViewSpec(), parent) {}
};
