/*
 * Istrel view on form 503 whose constructor installs the register table from istrel::IoConfigForm.
 */
#pragma once

#include "CIstrelBaseView.h"
#include "IstrelTables.h"

class CIstrelIoConfig : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelIoConfig(QWidget* parent = nullptr) : CIstrelBaseView(503, parent)
    {
        InstallRegisterForm(istrel::IoConfigForm());
    }
};
