/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::TmSupport0ViewSpec(); Groups() lists it
 * as "Test Mode Support".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2347, built from its table.
class CLunmarkTmSupport0View : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkTmSupport0View(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::TmSupport0ViewSpec(), parent) {}
};
