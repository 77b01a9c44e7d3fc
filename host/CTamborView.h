#pragma once

#include "CFormView.h"

// Placeholder until the view is built.
class CTamborView : public CFormView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CTamborView(QWidget* parent = nullptr);
};
