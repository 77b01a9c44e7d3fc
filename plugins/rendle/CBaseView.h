#pragma once

#include "CSmallBaseView.h"

// The base of the Rendle views: 16-bit frames, announced as (16, 1).
class CBaseView : public CSmallBaseView
{
    Q_OBJECT
public:
    static const Format kFormat;
    explicit CBaseView(QWidget* parent = nullptr);
};
