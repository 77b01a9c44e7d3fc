/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SgtristateViewSpec(); Groups() lists it
 * as "Tristate".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2336, built from its table.
class CLunmarkSgtristateView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSgtristateView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SgtristateViewSpec(), parent) {}
};
