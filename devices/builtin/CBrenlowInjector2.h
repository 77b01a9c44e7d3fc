#pragma once

#include "CBrenlowBaseView.h"

// Injector 2 driver registers of the built-in device.
class CBrenlowInjector2 : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowInjector2(QWidget* parent = nullptr);
};
