/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::LpmPollLevelViewSpec(); Groups() lists
 * it as "LPM Poll Level".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2328, built from its table.
class CLunmarkLpmPollLevelView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkLpmPollLevelView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::LpmPollLevelViewSpec(), parent) {}
};
