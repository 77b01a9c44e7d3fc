/*
 * Istrel view on form 505 whose constructor adds a microcode download panel built from
 * istrel::Build(), passing the view itself.
 */
#pragma once

#include "CDownloadPanel.h"
#include "CIstrelBaseView.h"
#include "IstrelBuild.h"

// The microcode download group.
class CIstrelMicroCode : public CIstrelBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CIstrelMicroCode(QWidget* parent = nullptr) : CIstrelBaseView(505, parent)
    {
        InstallPanel(new CDownloadPanel(istrel::Build(), this));
    }
};
