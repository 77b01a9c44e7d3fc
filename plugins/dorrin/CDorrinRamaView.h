#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// RAM A: 24 bits edited by cells or hex field, read back into a row of their own.
class CDorrinRamaView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinRamaView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::RamaViewSpec(), parent) {}
};
