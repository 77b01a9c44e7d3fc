/*
 * Models a board that the dongle controls through line, PWM and current commands instead of SPI.
 * DongleCommand records line levels and the PWM value under m_mutex. The chip counts as driving
 * only for one combination of lines, a non-zero PWM and no fault. The fault flag also drives input
 * 0.
 */
#include "OrrickChip.h"

#include "SimDongle.h"

namespace {
bool isLine(std::uint8_t kind)
{
    return (kind >= 1 && kind <= 4) || (kind >= 7 && kind <= 9);
}
} // namespace

std::vector<std::uint8_t> OrrickChip::Exchange(const SimSpiFrame& frame)
{
    // SPI frames are answered with Silence and change nothing.
    return Silence(frame);
}

bool OrrickChip::DongleCommand(std::uint8_t kind, std::uint32_t value, std::vector<std::uint8_t>* status)
{
    std::lock_guard lock(m_mutex);
    if (isLine(kind)) {
        // Any non-zero value sets the line to 1.
        m_lines[kind] = value ? 1 : 0;
        return true;
    }
    switch (kind) {
    case 6:
        m_pwm = value;
        return true;
    case 10:
        *status = SimDongle::StatusPacket(10, (value == kCurrentChannel && DrivingLocked()) ? m_current : 0);
        return true;
    default:
        return false; // the input status (command 5) comes from the dongle's inputs
    }
}

std::optional<std::array<std::uint8_t, 2>> OrrickChip::InputLevels() const
{
    std::lock_guard lock(m_mutex);
    // Input 0 reads 0 during a fault; input 1 always reads 1.
    return std::array<std::uint8_t, 2>{std::uint8_t(m_fault ? 0 : 1), 1};
}

int OrrickChip::Line(std::uint8_t command) const
{
    std::lock_guard lock(m_mutex);
    // Commands that are not lines give -1.
    return isLine(command) ? m_lines[command] : -1;
}

std::uint32_t OrrickChip::PwmValue() const
{
    std::lock_guard lock(m_mutex);
    return m_pwm;
}

bool OrrickChip::Driving() const
{
    std::lock_guard lock(m_mutex);
    return DrivingLocked();
}

bool OrrickChip::DrivingLocked() const
{
    // Callers must hold m_mutex.
    return m_lines[2] == 1 && m_lines[1] == 0 && m_lines[3] == 1 && m_pwm != 0 && !m_fault;
}

void OrrickChip::SetFault(bool fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

void OrrickChip::SetMotorCurrent(std::uint16_t raw)
{
    std::lock_guard lock(m_mutex);
    m_current = raw;
}
