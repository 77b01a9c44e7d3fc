#pragma once

#include "CBrenlowBaseView.h"

// VRS parameters registers of the built-in device.
class CBrenlowVRS : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowVRS(QWidget* parent = nullptr);
};
