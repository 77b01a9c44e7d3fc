/*
 * Quarrow view on form 501 whose constructor installs the register table from
 * quarrow::ChanConfigForm.
 */
#pragma once

#include "CQuarrowBaseView.h"
#include "QuarrowTables.h"

class CQuarrowChanConfig : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowChanConfig(QWidget* parent = nullptr) : CQuarrowBaseView(501, parent)
    {
        InstallRegisterForm(quarrow::ChanConfigForm());
    }
};
