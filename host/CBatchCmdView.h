#pragma once

#include "CFormView.h"

// Placeholder until the view is built.
class CBatchCmdView : public CFormView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBatchCmdView(QWidget* parent = nullptr);
};
