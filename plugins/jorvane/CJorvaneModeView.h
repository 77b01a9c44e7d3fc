#pragma once

#include "CGate24ModeView.h"
#include "JorvaneProfile.h"

// The "Mode" group: operating-mode registers and the board's control lines.
class CJorvaneModeView : public CGate24ModeView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneModeView(QWidget* parent = nullptr) : CGate24ModeView(jorvane::Profile(), parent) {}
};
