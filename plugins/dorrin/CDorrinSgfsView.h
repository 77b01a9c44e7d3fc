#pragma once

#include "CDorrinBaseView.h"

// Form 2009; its controls are still to come.
class CDorrinSgfsView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgfsView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2009), parent) {}
};
