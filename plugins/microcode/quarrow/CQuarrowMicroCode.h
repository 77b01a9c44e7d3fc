/*
 * Quarrow view on form 505 whose constructor adds a microcode download panel built from
 * quarrow::Build(), passing the view itself.
 */
#pragma once

#include "CDownloadPanel.h"
#include "CQuarrowBaseView.h"
#include "QuarrowBuild.h"

// The microcode download group.
class CQuarrowMicroCode : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowMicroCode(QWidget* parent = nullptr) : CQuarrowBaseView(505, parent)
    {
        InstallPanel(new CDownloadPanel(quarrow::Build(), this));
    }
};
