/*
 * Pallix view on form 705 whose constructor adds a microcode download panel built from
 * pallix::Build(), passing the view itself.
 */
#pragma once

#include "CBaseView.h"
#include "CDownloadPanel.h"
#include "PallixBuild.h"

// The microcode download group.
class CPallixMicroCode : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CPallixMicroCode(QWidget* parent = nullptr) : CBaseView(705, parent)
    {
        InstallPanel(new CDownloadPanel(pallix::Build(), this));
    }
};
