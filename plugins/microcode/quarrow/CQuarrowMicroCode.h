#pragma once

#include "CQuarrowBaseView.h"

// The microcode download group. Its form is still empty; it is the base view's frames and replies.
class CQuarrowMicroCode : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowMicroCode(QWidget* parent = nullptr) : CQuarrowBaseView(505, parent) {}
};
