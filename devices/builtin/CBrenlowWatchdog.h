#pragma once

#include "CBrenlowBaseView.h"

// Watchdog registers of the built-in device.
class CBrenlowWatchdog : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowWatchdog(QWidget* parent = nullptr);
};
