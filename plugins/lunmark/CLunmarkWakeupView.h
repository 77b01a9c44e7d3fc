/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::WakeupViewSpec(); Groups() lists it as
 * "LPM Wakeup Enable".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2349, built from its table.
class CLunmarkWakeupView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkWakeupView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::WakeupViewSpec(), parent) {}
};
