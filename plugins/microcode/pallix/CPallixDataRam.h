/*
 * Pallix view on form 706 whose constructor adds a data RAM panel built from pallix::Build(),
 * passing the view itself.
 */
#pragma once

#include "CBaseView.h"
#include "CDataRamPanel.h"
#include "PallixBuild.h"

// The data RAM group.
class CPallixDataRam : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixDataRam(QWidget* parent = nullptr) : CBaseView(706, parent)
    {
        InstallPanel(new CDataRamPanel(pallix::Build(), this));
    }
};
