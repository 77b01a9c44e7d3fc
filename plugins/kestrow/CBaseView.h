#pragma once

#include "CSmallBaseView.h"

// The base of the Kestrow views: 8-bit frames, announced as (8, 0).
class CBaseView : public CSmallBaseView
{
    Q_OBJECT
public:
    static const Format kFormat;
    explicit CBaseView(QWidget* parent = nullptr);
};
