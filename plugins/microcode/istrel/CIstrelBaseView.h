#pragma once

#include "CMicrocodeBaseView.h"

// The Istrel build's name for the microcode base view; its own form is a placeholder that no
// register group shows.
class CIstrelBaseView : public CMicrocodeBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelBaseView(QWidget* parent = nullptr) : CMicrocodeBaseView(500, parent) {}

protected:
    CIstrelBaseView(int formId, QWidget* parent) : CMicrocodeBaseView(formId, parent) {}
};
