#pragma once

#include "CDorrinBaseView.h"

// Form 2005; its controls are still to come.
class CDorrinSgm1View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgm1View(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2005), parent) {}
};
