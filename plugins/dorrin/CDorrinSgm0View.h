#pragma once

#include "CDorrinBaseView.h"

// Form 2006; its controls are still to come.
class CDorrinSgm0View : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSgm0View(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2006), parent) {}
};
