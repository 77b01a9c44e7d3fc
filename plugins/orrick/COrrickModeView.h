#pragma once

#include "CGate24ModeView.h"
#include "OrrickProfile.h"

// The "Mode" group, mapped but never listed: the gate driver's mode view on Orrick's profile
// (no firmware gates its line buttons).
class COrrickModeView : public CGate24ModeView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit COrrickModeView(QWidget* parent = nullptr) : CGate24ModeView(orrick::Profile(), parent) {}
};
