#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The "Parallel Control" panel of the Rendle view without its widgets: the shadow of the
// dongle outputs that drive the bridge (0 and 1 direction, 5 enable, 6 disable) and the PWM
// command the dongle's generator runs.
class RendleBridge
{
public:
    static constexpr std::uint8_t kPwmCommand = 3;
    static constexpr std::uint32_t kRunning = 0x80000000u;
    static constexpr std::uint32_t kDirectionOutputs = 0x03;
    static constexpr std::uint32_t kEnableOutput = 0x20;
    static constexpr std::uint32_t kDisableOutput = 0x40;

    // The host's callbacks as the panel uses them.
    struct Host
    {
        std::function<void(std::uint32_t values, std::uint32_t mask)> setOutputs;
        std::function<void(std::uint8_t command, std::uint32_t value)> dataWord;
    };

    // What the PWM word is made of, as the controls stand.
    struct Controls
    {
        int dutyPosition = 4;  // slider 0..8: 10 % .. 90 %
        bool forward = true;   // the Forward radio is checked
        int recirculation = 0; // "High-Side", "Low-Side"
        int inputMode = 0;     // "H-Bridge", "Half-Bridge"
        QString frequencyText; // the field as typed (Start takes it over)
    };

    // Bits 7-0 the duty in percent, 23-8 the frequency, 24 reverse, 25 low-side
    // recirculation, 26 half-bridge; bit 31 (running) is left to the caller.
    static std::uint32_t PwmValue(const Controls& controls, std::uint16_t frequency);

    explicit RendleBridge(Host host);

    // The outputs as the view starts them: 5 high, 0, 1 and 6 low (the shadow stays 0).
    void Init();
    // Forward / Reverse: the direction outputs in the shadow only; Start sends them.
    void SetDirection(bool forward);
    // Enable Yes / No and Disable Yes / No: the output at once; the PWM goes out again while
    // it runs when the bridge is enabled or un-disabled.
    void SetEnable(bool on, const Controls& controls);
    void SetDisable(bool on, const Controls& controls);
    // Start (and every resend while running) takes the frequency text over; Stop uses what
    // was taken last. A frequency the command cannot carry is refused (the user is told) and
    // nothing is sent.
    void Start(const Controls& controls);
    void Stop(const Controls& controls);
    // The duty slider moved: the PWM goes out again while it runs.
    void DutyMoved(const Controls& controls);

    bool Running() const { return m_pwmWord & kRunning; }
    std::uint16_t Outputs() const { return m_outputs; }
    std::uint32_t PwmWord() const { return m_pwmWord; }
    QString FrequencyText() const { return m_frequencyText; }

private:
    void SetOutput(std::uint32_t mask, bool on);
    void Send(const Controls& controls);

    Host m_host;
    std::uint16_t m_outputs = 0;
    std::uint32_t m_pwmWord = 0;
    QString m_frequencyText = QStringLiteral("5000");
};
