#pragma once

#include "CBase24View.h"
#include "Poller.h"

class CLedButton;
class QLineEdit;

// The "Status" group: status and mask registers, ADC and BIST requests, and the board's two
// fault lines as lamps. While the view is the active one it asks the dongle for the state of
// its inputs (command 5) at once and then every 500 ms; the answers come back as status
// packets and set the lamps.
class CJorvaneStatusView : public CBase24View
{
    Q_OBJECT
public:
    static constexpr std::uint8_t kInputStatusCommand = 5;
    static constexpr int kPollMs = 500;

    Q_INVOKABLE explicit CJorvaneStatusView(QWidget* parent = nullptr);
    ~CJorvaneStatusView() override;

    Poller& StatusPoller() { return m_poller; }

    void ReadRow(int row) override;
    void PaintRead(int slot) override;
    void OnDigitalInput(bool highSideFault, bool lowSideFault) override;
    void OnActivateView(bool activate) override;

private:
    CLedButton* m_highSideLamp = nullptr;
    CLedButton* m_lowSideLamp = nullptr;
    QLineEdit* m_decimalValue = nullptr;
    Poller m_poller;
};
