/*
 * Pallix view on form 703 whose constructor installs the register table from pallix::IoConfigForm.
 */
#pragma once

#include "CBaseView.h"
#include "PallixTables.h"

class CPallixIoConfig : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixIoConfig(QWidget* parent = nullptr) : CBaseView(703, parent)
    {
        InstallRegisterForm(pallix::IoConfigForm());
    }
};
