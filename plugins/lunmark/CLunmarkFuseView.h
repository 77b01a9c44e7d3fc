/*
 * Adds nothing to CLunmarkBaseView but its table, lunmark::FuseViewSpec(); Groups() lists it as
 * "Fuses".
 */
#pragma once

#include "CLunmarkBaseView.h"
#include "LunmarkViewSpecs.h"

// Form 2323, built from its table.
class CLunmarkFuseView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkFuseView(QWidget* parent = nullptr) : CLunmarkBaseView(lunmark::FuseViewSpec(), parent) {}
};
