#pragma once

#include "CDorrinBaseView.h"

class CColorStatic;
class QCheckBox;

// The one-word watchdog and safety commands, and the refresh the dongle itself generates:
// started, stopped and skipped by the dongle's watchdog frames (codes 255 and 254).
class CDorrinWdrefreshView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinWdrefreshView(QWidget* parent = nullptr);

    void RunCommand(int command) override;

    // Bits 0..7 the mode (8 + its position), bits 8..15 the timing position.
    static std::uint32_t StartValue(int modePosition, int timingPosition);

    CColorStatic* StatusCell() const { return m_status; }
    QCheckBox* DongleRefreshBox() const { return m_useDongle; }

private:
    void ShowStatus(bool on);

    CColorStatic* m_status = nullptr;
    QCheckBox* m_useDongle = nullptr;
};
