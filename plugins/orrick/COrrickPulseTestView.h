#pragma once

#include "CBaseView.h"

// The "PWM Test" group: the motor driver's inputs, PWM, status and current.
class COrrickPulseTestView : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit COrrickPulseTestView(QWidget* parent = nullptr);
};
