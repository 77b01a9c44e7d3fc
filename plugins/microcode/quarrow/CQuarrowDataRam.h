/*
 * Quarrow view on form 506 whose constructor adds a data RAM panel built from quarrow::Build(),
 * passing the view itself.
 */
#pragma once

#include "CDataRamPanel.h"
#include "CQuarrowBaseView.h"
#include "QuarrowBuild.h"

// The data RAM group.
class CQuarrowDataRam : public CQuarrowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CQuarrowDataRam(QWidget* parent = nullptr) : CQuarrowBaseView(506, parent)
    {
        InstallPanel(new CDataRamPanel(quarrow::Build(), this));
    }
};
