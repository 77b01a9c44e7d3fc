#pragma once

#include "CBrenlowBaseView.h"

// Relay 1 driver registers of the built-in device.
class CBrenlowRelay1 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowRelay1(QWidget* parent = nullptr);
};
