#pragma once

#include "CMicrocodeBaseView.h"

// The Quarrow build's name for the microcode base view; its own form is a placeholder that no
// register group shows.
class CQuarrowBaseView : public CMicrocodeBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowBaseView(QWidget* parent = nullptr) : CMicrocodeBaseView(500, parent) {}

protected:
    CQuarrowBaseView(int formId, QWidget* parent) : CMicrocodeBaseView(formId, parent) {}
};
