/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::SgConfigViewSpec(); Groups() lists it
 * as "SG Configuration".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2333, built from its table.
class CLunmarkSgConfigView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSgConfigView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::SgConfigViewSpec(), parent) {}
};
