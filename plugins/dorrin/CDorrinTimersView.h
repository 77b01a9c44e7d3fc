#pragma once

#include "CDorrinBaseView.h"

// Form 2015; its controls are still to come.
class CDorrinTimersView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinTimersView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2015), parent) {}
};
