#pragma once

#include "CBase24View.h"
#include "JorvanePulseTests.h"

#include <array>

class CDutySlider;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The "Pulse Test" group: three gate-drive pulse tests, each armed by Enable for one Test, and
// a PWM that the dongle generates (for dongle firmware 5.4.7 and later). Every action is one
// dongle command; no SPI frame is sent.
class CJorvanePulseTestView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvanePulseTestView(QWidget* parent = nullptr);

    void ShowPulseControls(bool show) override;

private:
    void BuildTest(int test);
    void BuildPwm();
    void EnableTest(int test);
    void RunTest(int test);
    void Send(const jorvane::JorvanePulseTests::Command& command);
    void PwmSettingChanged();

    jorvane::JorvanePulseTests m_tests;
    std::array<std::array<QComboBox*, 3>, jorvane::JorvanePulseTests::kTests> m_lists{};
    std::array<QPushButton*, jorvane::JorvanePulseTests::kTests> m_enable{};
    QRadioButton* m_highSide = nullptr;
    QGroupBox* m_pwmGroup = nullptr;
    QComboBox* m_frequency = nullptr;
    CDutySlider* m_duty = nullptr;
};
