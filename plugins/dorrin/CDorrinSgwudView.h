#pragma once

#include "CDorrinBaseView.h"

// Form 2007; its controls are still to come.
class CDorrinSgwudView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgwudView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2007), parent) {}
};
