#pragma once

#include "CBaseView.h"

// The data RAM group. Its form is still empty; it is the base view's frames and replies.
class CPallixDataRam : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixDataRam(QWidget* parent = nullptr) : CBaseView(706, parent) {}
};
