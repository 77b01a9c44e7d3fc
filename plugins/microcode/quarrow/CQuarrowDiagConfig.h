/*
 * Quarrow view on form 504 whose constructor installs the register table from
 * quarrow::DiagConfigForm.
 */
#pragma once

#include "CQuarrowBaseView.h"
#include "QuarrowTables.h"

class CQuarrowDiagConfig : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowDiagConfig(QWidget* parent = nullptr) : CQuarrowBaseView(504, parent)
    {
        InstallRegisterForm(quarrow::DiagConfigForm());
    }
};
