#pragma once

#include "CDorrinBaseView.h"
#include "DorrinViewSpecs.h"

// The test and fuse registers, one frame each, and the test-mode passcode.
class CDorrinTmView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinTmView(QWidget* parent = nullptr) : CDorrinBaseView(dorrin::TmViewSpec(), parent) {}
};
