#pragma once

#include "CBrenlowBaseView.h"

#include <array>
#include <cstdint>

class QPushButton;

// Test registers of the "Brenlow" chip (listed only with the marker "C:\BrenlowTM.txt"), and the
// chip's test-mode access sequence.
class CBrenlowTestView : public CBrenlowBaseView
{
    Q_OBJECT
public:
    // The access sequence: command byte 0xF0 with a fixed low byte each, sent in this order.
    static constexpr std::uint16_t kTestModeAccessWord1 = 0xF094;
    static constexpr std::uint16_t kTestModeAccessWord2 = 0xF03B;
    static constexpr std::uint16_t kTestModeAccessWord3 = 0xF082;
    static constexpr std::array<std::uint16_t, 3> kTestModeAccessSequence{
        kTestModeAccessWord1, kTestModeAccessWord2, kTestModeAccessWord3};

    Q_INVOKABLE explicit CBrenlowTestView(QWidget* parent = nullptr);

    // Sends the three access words. Each failure is reported on its own and the next word is
    // still tried; nothing is recorded about test mode.
    void ActivateTestMode();

    QPushButton* ActivateButton() const { return m_activate; }

private:
    QPushButton* m_activate = nullptr;
};
