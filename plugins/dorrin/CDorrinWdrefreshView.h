#pragma once

#include "CDorrinBaseView.h"

// Form 2013; its controls are still to come.
class CDorrinWdrefreshView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinWdrefreshView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2013), parent) {}
};
