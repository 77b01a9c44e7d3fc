/*
 * Istrel view on form 504 whose constructor installs the register table from
 * istrel::DiagConfigForm.
 */
#pragma once

#include "CIstrelBaseView.h"
#include "IstrelTables.h"

class CIstrelDiagConfig : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelDiagConfig(QWidget* parent = nullptr) : CIstrelBaseView(504, parent)
    {
        InstallRegisterForm(istrel::DiagConfigForm());
    }
};
