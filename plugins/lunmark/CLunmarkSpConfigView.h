/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SpConfigViewSpec(); Groups() lists it
 * as "SP Configuration".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2342, built from its table.
class CLunmarkSpConfigView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSpConfigView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SpConfigViewSpec(), parent) {}
};
