/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::LpmDebounceViewSpec(); Groups() lists
 * it as "LPM Debounce".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2341, built from its table.
class CLunmarkLpmDebounceView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkLpmDebounceView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::LpmDebounceViewSpec(), parent) {}
};
