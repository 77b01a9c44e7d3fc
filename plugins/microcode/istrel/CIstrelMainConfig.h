/*
 * Istrel view on form 502 whose constructor installs the register table from
 * istrel::MainConfigForm.
 */
#pragma once

#include "CIstrelBaseView.h"
#include "IstrelTables.h"

class CIstrelMainConfig : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelMainConfig(QWidget* parent = nullptr) : CIstrelBaseView(502, parent)
    {
        InstallRegisterForm(istrel::MainConfigForm());
    }
};
