#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// RAM B: 24 bits edited by cells or hex field, read back into a row of their own.
class CDorrinRambView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinRambView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::RambViewSpec(), parent) {}
};
