/*
 * Models the Rendle chip's SPI registers and the board around it. Exchange hands each 16-bit frame
 * to Transfer, which applies a write and then stages the addressed register as the next frame's
 * reply. OutputsChanged and command 3 record the dongle's outputs and PWM value, which
 * DrivingLocked combines to decide whether command 1 reports the load current, and InputLevels
 * derives the fault pin from status and mask. One mutex guards all state, so tests may read and
 * set it while the dongle clocks frames.
 */
#include "RendleChip.h"

#include "SimDongle.h"

std::vector<std::uint8_t> RendleChip::Exchange(const SimSpiFrame& frame)
{
    if (!frame.Is(16)) {
        std::lock_guard lock(m_mutex);
        // FRM is latched without touching the staged reply, so the next 16-bit frame still gets
        // what the frame before it staged.
        m_registers[1] |= kFrameError;
        return Silence(frame);
    }
    // Number(0, 2) reads the first byte as the high one: mosi 0xA0 0x05 is word 0xA005, a write of
    // 0x0005 to register 1 that clears status bits 0 and 2.
    return BytesOf(Transfer(std::uint16_t(frame.Number(0, 2))), 2);
}

std::uint16_t RendleChip::Transfer(std::uint16_t word)
{
    std::lock_guard lock(m_mutex);
    const std::uint16_t reply = m_nextReply;
    const int address = (word >> 13) & 3;
    const std::uint16_t data = word & kDataMask;
    if (word & 0x8000) {
        switch (address) {
        case 0:
            break; // identification is read only
        case 1:
            // Write-one-to-clear: status 0x0805 written with 0x0800 becomes 0x0005.
            m_registers[1] &= std::uint16_t(~data);
            break;
        default:
            m_registers[std::size_t(address)] = data;
            break;
        }
    }
    // Staged after the write, so a write's reply on the next frame already shows its effect.
    m_nextReply = m_registers[std::size_t(address)];
    return reply;
}

bool RendleChip::DongleCommand(std::uint8_t kind, std::uint32_t value, std::vector<std::uint8_t>* status)
{
    std::lock_guard lock(m_mutex);
    switch (kind) {
    case 1:
        *status = SimDongle::StatusPacket(1, (value == 7 && DrivingLocked()) ? m_loadCurrent : 0);
        return true;
    case 3:
        m_pwm = value;
        return true;
    default:
        return false;
    }
}

std::optional<std::array<std::uint8_t, 2>> RendleChip::InputLevels() const
{
    std::lock_guard lock(m_mutex);
    // A latched bit that the mask hides leaves the pin high: status 0x0800 with mask 0x0800 gives
    // level 1. Input 1 is always 1.
    const bool fault = (m_registers[1] & ~m_registers[2] & kDataMask) != 0;
    return std::array<std::uint8_t, 2>{std::uint8_t(fault ? 0 : 1), 1};
}

void RendleChip::OutputsChanged(std::uint8_t levels)
{
    std::lock_guard lock(m_mutex);
    m_outputs = levels;
}

bool RendleChip::DrivingLocked() const
{
    return (m_pwm & 0x80000000u) && (m_outputs & kEnableOutput) && !(m_outputs & kDisableOutput);
}

std::uint16_t RendleChip::Register(int address) const
{
    std::lock_guard lock(m_mutex);
    return m_registers[std::size_t(address & 3)];
}

void RendleChip::SetRegister(int address, std::uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_registers[std::size_t(address & 3)] = value & kDataMask;
}

void RendleChip::SetLoadCurrent(std::uint16_t raw)
{
    std::lock_guard lock(m_mutex);
    m_loadCurrent = raw;
}

std::uint32_t RendleChip::PwmValue() const
{
    std::lock_guard lock(m_mutex);
    return m_pwm;
}

bool RendleChip::Driving() const
{
    std::lock_guard lock(m_mutex);
    return DrivingLocked();
}
