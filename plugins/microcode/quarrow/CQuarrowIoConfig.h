/*
 * Quarrow view on form 503 whose constructor installs the register table from
 * quarrow::IoConfigForm.
 */
#pragma once

#include "CQuarrowBaseView.h"
#include "QuarrowTables.h"

class CQuarrowIoConfig : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowIoConfig(QWidget* parent = nullptr) : CQuarrowBaseView(503, parent)
    {
        InstallRegisterForm(quarrow::IoConfigForm());
    }
};
