#pragma once

#include "CDorrinBaseView.h"

// Form 2000; its controls are still to come.
class cDorrinSgtristateView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit cDorrinSgtristateView(QWidget* parent = nullptr) : CDorrinBaseView(regrows::FormSpec::Empty(2000), parent) {}
};
