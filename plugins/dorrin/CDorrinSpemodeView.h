#pragma once

#include "CDorrinBaseView.h"

// Form 2016; its controls are still to come.
class CDorrinSpemodeView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSpemodeView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2016), parent) {}
};
