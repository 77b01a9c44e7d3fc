#pragma once

#include "CDorrinBaseView.h"

// Form 2008; its controls are still to come.
class CDorrinSgwakeupView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgwakeupView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2008), parent) {}
};
