/*
 * Keeps a shadow of the dongle outputs that drive the bridge and the PWM command word, and passes
 * both to the host through the setOutputs and dataWord callbacks, either of which may be empty.
 * Direction changes stay in the shadow until Send or Stop writes them under the direction mask,
 * while enable and disable go out at once. Bit 31 of the stored PWM word is the only record that
 * the generator runs, so SetEnable, SetDisable and DutyMoved resend only while it is set.
 */
#include "RendleBridge.h"

#include "RendleFields.h"
#include "SmallPwm.h"

std::uint32_t RendleBridge::PwmValue(const Controls& c, std::uint16_t frequency)
{
    // Slider positions 0..8 give 10..90 %, and any other position falls back to 50 %. Example:
    // position 4 gives (4 + 1) * 10 = 50, so with frequency 5000 the value starts as 50 | 5000 <<
    // 8 = 0x138832.
    const std::uint32_t duty = (c.dutyPosition >= 0 && c.dutyPosition <= 8) ? std::uint32_t(c.dutyPosition + 1) * 10 : 50;
    std::uint32_t value = duty | std::uint32_t(frequency) << 8;
    if (!c.forward)
        value |= 1u << 24;
    if (c.recirculation != RendleFields::kHighSide)
        value |= 1u << 25;
    if (c.inputMode != RendleFields::kHBridge)
        value |= 1u << 26;
    return value;
}

RendleBridge::RendleBridge(Host host) : m_host(std::move(host)) {}

void RendleBridge::Init()
{
    if (m_host.setOutputs)
        m_host.setOutputs(kEnableOutput, kDirectionOutputs | kEnableOutput | kDisableOutput);
}

void RendleBridge::SetOutput(std::uint32_t mask, bool on)
{
    // Only the bits under mask change in the shadow, and the host gets the same mask, so the other
    // outputs keep their level.
    m_outputs = on ? std::uint16_t(m_outputs | mask) : std::uint16_t(m_outputs & ~mask);
    if (m_host.setOutputs)
        m_host.setOutputs(m_outputs, mask);
}

void RendleBridge::SetDirection(bool forward)
{
    m_outputs = std::uint16_t((m_outputs & ~kDirectionOutputs) | (forward ? 0x01 : 0x02));
}

void RendleBridge::SetEnable(bool on, const Controls& controls)
{
    SetOutput(kEnableOutput, on);
    if (on && Running())
        Send(controls);
}

void RendleBridge::SetDisable(bool on, const Controls& controls)
{
    SetOutput(kDisableOutput, on);
    if (!on && Running())
        Send(controls);
}

void RendleBridge::Send(const Controls& controls)
{
    const std::optional<std::uint16_t> frequency = SmallPwm::FrequencyToSend(controls.frequencyText);
    // A refused frequency leaves the outputs, the stored text and the PWM word untouched, so a
    // stopped bridge stays stopped.
    if (!frequency)
        return;
    if (m_host.setOutputs)
        m_host.setOutputs(m_outputs, kDirectionOutputs);
    m_frequencyText = controls.frequencyText;
    m_pwmWord = kRunning | PwmValue(controls, *frequency);
    if (m_host.dataWord)
        m_host.dataWord(kPwmCommand, m_pwmWord);
}

void RendleBridge::Start(const Controls& controls) { Send(controls); }

void RendleBridge::Stop(const Controls& controls)
{
    // In half-bridge mode the direction outputs hold the recirculation side while stopped.
    if (controls.inputMode == RendleFields::kHalfBridge) {
        if (controls.recirculation == RendleFields::kHighSide)
            m_outputs |= kDirectionOutputs;
        else
            m_outputs &= std::uint16_t(~kDirectionOutputs);
    }
    if (m_host.setOutputs)
        m_host.setOutputs(m_outputs, kDirectionOutputs);
    // Once sent, the direction bits are cleared in the shadow, so a later Send drives both
    // direction outputs low unless SetDirection sets one again.
    m_outputs &= std::uint16_t(~kDirectionOutputs);
    // The frequency Start took, not the field as it stands now (only one that fits is taken).
    m_pwmWord = PwmValue(controls, SmallPwm::Frequency(m_frequencyText).value_or(0)) & ~kRunning;
    if (m_host.dataWord)
        m_host.dataWord(kPwmCommand, m_pwmWord);
}

void RendleBridge::DutyMoved(const Controls& controls)
{
    if (Running())
        Send(controls);
}
