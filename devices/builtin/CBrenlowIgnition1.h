#pragma once

#include "CBrenlowBaseView.h"

// Ignition 1 pre-driver registers of the built-in device.
class CBrenlowIgnition1 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowIgnition1(QWidget* parent = nullptr);
};
