/*
 * Pallix view on form 704 whose constructor installs the register table from
 * pallix::DiagConfigForm.
 */
#pragma once

#include "CBaseView.h"
#include "PallixTables.h"

class CPallixDiagConfig : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixDiagConfig(QWidget* parent = nullptr) : CBaseView(704, parent)
    {
        InstallRegisterForm(pallix::DiagConfigForm());
    }
};
