#pragma once

#include "CIstrelBaseView.h"

// The microcode download group. Its form is still empty; it is the base view's frames and replies.
class CIstrelMicroCode : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelMicroCode(QWidget* parent = nullptr) : CIstrelBaseView(505, parent) {}
};
