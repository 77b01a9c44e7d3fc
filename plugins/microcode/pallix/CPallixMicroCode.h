#pragma once

#include "CBaseView.h"

// The microcode download group. Its form is still empty; it is the base view's frames and replies.
class CPallixMicroCode : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixMicroCode(QWidget* parent = nullptr) : CBaseView(705, parent) {}
};
