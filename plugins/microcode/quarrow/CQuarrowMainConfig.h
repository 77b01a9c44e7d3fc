/*
 * Quarrow view on form 502 whose constructor installs the register table from
 * quarrow::MainConfigForm.
 */
#pragma once

#include "CQuarrowBaseView.h"
#include "QuarrowTables.h"

class CQuarrowMainConfig : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowMainConfig(QWidget* parent = nullptr) : CQuarrowBaseView(502, parent)
    {
        InstallRegisterForm(quarrow::MainConfigForm());
    }
};
