#pragma once

#include "CBrenlowBaseView.h"

// Battery switch registers of the built-in device.
class CBrenlowBatterySwitch : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowBatterySwitch(QWidget* parent = nullptr);
};
