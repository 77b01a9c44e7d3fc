#pragma once

#include "CBrenlowBaseView.h"

// Injector 1 driver registers of the built-in device.
class CBrenlowInjector1 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowInjector1(QWidget* parent = nullptr);
};
