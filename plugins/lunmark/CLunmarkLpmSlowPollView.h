/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::LpmSlowPollViewSpec(); Groups() lists
 * it as "LPM Slow Poll".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2329, built from its table.
class CLunmarkLpmSlowPollView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkLpmSlowPollView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::LpmSlowPollViewSpec(), parent) {}
};
