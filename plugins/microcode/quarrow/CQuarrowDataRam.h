#pragma once

#include "CQuarrowBaseView.h"

// The data RAM group. Its form is still empty; it is the base view's frames and replies.
class CQuarrowDataRam : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowDataRam(QWidget* parent = nullptr) : CQuarrowBaseView(506, parent) {}
};
