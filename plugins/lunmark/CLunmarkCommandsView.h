/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::CommandsViewSpec(); Groups() lists it
 * as "Commands".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2320, built from its table.
class CLunmarkCommandsView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkCommandsView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::CommandsViewSpec(), parent) {}
};
