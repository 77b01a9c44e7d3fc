#pragma once

#include "CBrenlowBaseView.h"

// Ignition 2 pre-driver registers of the built-in device.
class CBrenlowIgnition2 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowIgnition2(QWidget* parent = nullptr);
};
