#pragma once

#include "CBrenlowBaseView.h"

// O2 heater pre-driver registers of the built-in device.
class CBrenlowO2Heater : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowO2Heater(QWidget* parent = nullptr);
};
