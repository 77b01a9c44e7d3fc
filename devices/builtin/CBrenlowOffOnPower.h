#pragma once

#include "CBrenlowBaseView.h"

// Off/on control, power and revision registers. "Caddox" has no second injector and ignition
// channel, so four cells lose their captions while that device is selected.
class CBrenlowOffOnPower : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowOffOnPower(QWidget* parent = nullptr);

    // Captions of the second channel's cells from the frame's other-chip flag; without a main
    // frame nothing changes. Only captions change. The view switch calls it when it finds this
    // view already active.
    void UpdateChipLabels();

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
};
