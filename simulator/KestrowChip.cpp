/*
 * Models the 8-bit gate driver as three byte registers behind one mutex. Exchange checks the frame
 * length, and Transfer decodes each word's high nibble into a read, a mask or mode update, or a
 * latch clear. OutputsChanged follows the dongle's reset output: while in reset, Transfer answers
 * 0 and framing errors are not latched.
 */
#include "KestrowChip.h"

KestrowChip::KestrowChip()
{
    ResetValues();
}

void KestrowChip::ResetValues()
{
    m_registers = {0x80, 0x00, 0xFF};
}

std::vector<std::uint8_t> KestrowChip::Exchange(const SimSpiFrame& frame)
{
    // Frames of the wrong length are answered with Silence; outside reset, they also latch the
    // framing error.
    if (!frame.Is(8)) {
        std::lock_guard lock(m_mutex);
        if (!m_inReset)
            m_registers[StatusLatch] |= kFramingError;
        return Silence(frame);
    }
    return {Transfer(frame.mosi[0])};
}

std::uint8_t KestrowChip::Transfer(std::uint8_t word)
{
    std::lock_guard lock(m_mutex);
    if (m_inReset)
        return 0;
    const std::uint8_t n = word & 0x0F;
    switch (word >> 4) {
    case 0x0:
        // Only 0x00..0x02 are reads; 0x03..0x0F fall through to the write error.
        if (word <= Mask)
            return m_registers[word];
        break;
    case 0x2:
        m_registers[Mask] = std::uint8_t((m_registers[Mask] & 0xF0) | n);
        return m_registers[StatusLatch];
    case 0x3:
        m_registers[Mask] = std::uint8_t((m_registers[Mask] & 0x0F) | n << 4);
        return m_registers[StatusLatch];
    case 0x4:
    case 0x5:
        // Only bits 0, 1 and 3 of the word reach the mode: 0x4B and 0x5F set the same three bits,
        // and the other mode bits keep their value.
        m_registers[Mode] = std::uint8_t((m_registers[Mode] & ~kModeWritable) | (word & kModeWritable));
        return m_registers[StatusLatch];
    case 0x6:
        m_registers[StatusLatch] &= std::uint8_t(~n);
        return m_registers[StatusLatch];
    case 0x7:
        // For example, 0x78 clears bit 7, the reset-event bit that ResetValues sets.
        m_registers[StatusLatch] &= std::uint8_t(~(n << 4));
        return m_registers[StatusLatch];
    default:
        break;
    }
    // Reached for 0x03..0x0F, 0x1n and 0x8n..0xFn. The error is latched and returned in the same
    // reply.
    m_registers[StatusLatch] |= kWriteError;
    return m_registers[StatusLatch];
}

void KestrowChip::OutputsChanged(std::uint8_t levels)
{
    std::lock_guard lock(m_mutex);
    // Reset is active low on output bit 1: levels 0x00 reload the reset values and levels 0x02
    // release the chip. Each call made while the output is low reloads them again.
    const bool reset = !(levels & kResetOutput);
    if (reset)
        ResetValues();
    m_inReset = reset;
}

std::uint8_t KestrowChip::Value(Register r) const
{
    std::lock_guard lock(m_mutex);
    return m_registers[std::size_t(r)];
}

void KestrowChip::SetValue(Register r, std::uint8_t value)
{
    std::lock_guard lock(m_mutex);
    // Stores the byte as given, without the writable-bit masks that Transfer applies.
    m_registers[std::size_t(r)] = value;
}

bool KestrowChip::InReset() const
{
    std::lock_guard lock(m_mutex);
    return m_inReset;
}
