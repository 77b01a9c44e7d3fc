#pragma once

#include "CMicrocodeBaseView.h"

// The Pallix build's name for the microcode base view; its own form is a placeholder that no
// register group shows.
class CBaseView : public CMicrocodeBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBaseView(QWidget* parent = nullptr) : CMicrocodeBaseView(700, parent) {}

protected:
    CBaseView(int formId, QWidget* parent) : CMicrocodeBaseView(formId, parent) {}
};
