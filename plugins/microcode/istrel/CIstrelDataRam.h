/*
 * Istrel view on form 506 whose constructor adds a data RAM panel built from istrel::Build(),
 * passing the view itself.
 */
#pragma once

#include "CDataRamPanel.h"
#include "CIstrelBaseView.h"
#include "IstrelBuild.h"

// The data RAM group.
class CIstrelDataRam : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelDataRam(QWidget* parent = nullptr) : CIstrelBaseView(506, parent)
    {
        InstallPanel(new CDataRamPanel(istrel::Build(), this));
    }
};
