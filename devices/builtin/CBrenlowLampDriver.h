#pragma once

#include "CBrenlowBaseView.h"

// Lamp driver registers of the built-in device.
class CBrenlowLampDriver : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowLampDriver(QWidget* parent = nullptr);
};
