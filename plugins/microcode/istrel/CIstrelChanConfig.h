/*
 * Istrel view on form 501 whose constructor installs the register table from
 * istrel::ChanConfigForm.
 */
#pragma once

#include "CIstrelBaseView.h"
#include "IstrelTables.h"

class CIstrelChanConfig : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelChanConfig(QWidget* parent = nullptr) : CIstrelBaseView(501, parent)
    {
        InstallRegisterForm(istrel::ChanConfigForm());
    }
};
