#pragma once

#include "CBaseView.h"
#include "Poller.h"

#include <cstdint>

class CDigiStatic;
class CDutySlider;
class CLedButton;
class QComboBox;
class QLabel;

// The "PWM Test" group: the motor driver's control inputs, wired to the dongle, set by one
// dongle command per button; the dongle's PWM with a chosen frequency and duty; the chip's
// status flag on a lamp and the motor current on a digit display. While the view is shown it
// asks the dongle for both every 500 ms (commands 5 and 10), on a timer of the interface
// thread, so no answer is asked for while another view would get it.
class COrrickPulseTestView : public CBaseView
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;

    Q_INVOKABLE explicit COrrickPulseTestView(QWidget* parent = nullptr);
    ~COrrickPulseTestView() override;

    bool Running() const { return m_running; }
    CLedButton* StatusLamp() const { return m_lamp; }
    CDigiStatic* CurrentDisplay() const { return m_display; }
    QComboBox* Frequency() const { return m_frequency; }
    CDutySlider* Duty() const { return m_duty; }
    Poller& StatusPoller() { return m_poller; }

    // The buttons' actions.
    void SendLine(int button);
    void StartPwm();
    void StopPwm();

    void OnAdcValue(float value) override;
    void OnDigitalInput(bool on) override;
    using CBaseView::OnDigitalInput;

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;

private:
    void BuildWidgets();
    void SendPwm();
    int PollStep();

    bool m_running = false;
    Poller m_poller;
    CLedButton* m_lamp = nullptr;
    QComboBox* m_frequency = nullptr;
    CDutySlider* m_duty = nullptr;
    CDigiStatic* m_display = nullptr;
    QLabel* m_currentText = nullptr;
};
