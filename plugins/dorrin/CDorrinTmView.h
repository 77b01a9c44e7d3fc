#pragma once

#include "CDorrinBaseView.h"

// Form 2004; its controls are still to come.
class CDorrinTmView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinTmView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2004), parent) {}
};
