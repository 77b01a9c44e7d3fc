/*
 * Pallix view on form 701 whose constructor installs the register table from
 * pallix::ChanConfigForm.
 */
#pragma once

#include "CBaseView.h"
#include "PallixTables.h"

class CPallixChanConfig : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixChanConfig(QWidget* parent = nullptr) : CBaseView(701, parent)
    {
        InstallRegisterForm(pallix::ChanConfigForm());
    }
};
