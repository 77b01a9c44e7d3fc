#pragma once

#include "CBrenlowBaseView.h"

// Relay 2 driver registers of the built-in device.
class CBrenlowRelay2 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowRelay2(QWidget* parent = nullptr);
};
