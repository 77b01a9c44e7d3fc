/*
 * Pallix view on form 702 whose constructor installs the register table from
 * pallix::MainConfigForm.
 */
#pragma once

#include "CBaseView.h"
#include "PallixTables.h"

class CPallixMainConfig : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixMainConfig(QWidget* parent = nullptr) : CBaseView(702, parent)
    {
        InstallRegisterForm(pallix::MainConfigForm());
    }
};
