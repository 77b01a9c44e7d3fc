#pragma once

#include "CDorrinBaseView.h"

// Form 1000; its controls are still to come.
class CDorrinSequenceView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSequenceView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(1000), parent) {}
};
