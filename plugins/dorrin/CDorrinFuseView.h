#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The nine fuse registers read and written through the fuse index, burn and passcode.
class CDorrinFuseView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinFuseView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::FuseViewSpec(), parent) {}
};
