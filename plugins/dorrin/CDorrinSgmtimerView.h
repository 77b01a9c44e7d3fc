#pragma once

#include "CDorrinBaseView.h"

// Form 2002; its controls are still to come.
class CDorrinSgmtimerView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgmtimerView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2002), parent) {}
};
