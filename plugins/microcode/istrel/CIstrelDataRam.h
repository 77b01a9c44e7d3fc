#pragma once

#include "CIstrelBaseView.h"

// The data RAM group. Its form is still empty; it is the base view's frames and replies.
class CIstrelDataRam : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelDataRam(QWidget* parent = nullptr) : CIstrelBaseView(506, parent) {}
};
