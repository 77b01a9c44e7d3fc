/*
 * Models one gate driver's SPI port. Each frame is CRC-checked and decoded into a write flag, a
 * register and data, then applied to ten-bit registers, write-1-to-clear status registers, an ADC
 * selection or paged test registers. Transfer returns the answer prepared for the previous frame
 * and stores the new one from Answer in m_nextReply, so replies lag one frame, except for reads of
 * test pages. The passcode frame latches test mode, which only enables writes to test pages.
 */
#include "JorvaneDevice.h"

namespace {
std::uint8_t Crc8(std::uint32_t frame)
{
    // Bitwise on purpose: the simulated chip checks frames independently of the program's
    // table-driven CRC.
    std::uint8_t crc = 0x42;
    // Only bits 23..16 and 15..8 enter the CRC, so a frame is valid when its low byte equals the
    // result.
    for (std::uint8_t byte : {std::uint8_t(frame >> 16), std::uint8_t(frame >> 8)}) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = std::uint8_t((crc & 0x80) ? ((crc << 1) ^ 0x2F) : (crc << 1));
    }
    return crc;
}

std::uint32_t ReplyFrame(int address, std::uint32_t data)
{
    // Reply frames leave bit 23 clear and keep only five address bits and ten data bits.
    const std::uint32_t body = (std::uint32_t(address & 0x1F) << 18) | ((data & 0x3FF) << 8);
    return body | Crc8(body);
}
} // namespace

bool JorvaneDevice::IsTestRegister(int address)
{
    return (address >= 20 && address <= 22) || (address >= 26 && address <= 31);
}

std::uint32_t JorvaneDevice::Transfer(std::uint32_t frame)
{
    frame &= 0xFFFFFF;
    // m_nextReply starts at 0, so the first frame after construction is answered with zeros.
    std::uint32_t reply = m_nextReply;
    m_nextReply = Answer(frame);
    // The test registers answer a read in the frame that asks: the address and page are in
    // before the data bits go out.
    const bool read = !(frame & 0x800000);
    // Only a test-register read with a valid CRC is answered at once. m_nextReply still holds the
    // same answer, so the next frame repeats it.
    if (read && IsTestRegister(int((frame >> 18) & 0x1F)) && std::uint8_t(frame) == Crc8(frame))
        reply = m_nextReply;
    return reply;
}

std::uint32_t JorvaneDevice::Answer(std::uint32_t frame)
{
    // A bad CRC latches SPIERR, counts the error and queues an all-zero reply; no register or page
    // changes.
    if (std::uint8_t(frame) != Crc8(frame)) {
        m_registers[kStatus2] |= kSpiError;
        ++m_crcErrors;
        return 0;
    }
    const bool write = frame & 0x800000;
    const int address = int((frame >> 18) & 0x1F);
    const std::uint32_t data = (frame >> 8) & 0x3FF;

    if (IsTestRegister(address)) {
        // data has ten bits, so page is always 0..3.
        const int page = int(data >> 8);
        // The passcode frame only latches test mode: its data goes into no page, and nothing here
        // clears test mode.
        if (write && address == 20 && data == kPasscodeData) {
            m_testMode = true;
            return ReplyFrame(address, data);
        }
        if (write && m_testMode)
            m_pages[std::size_t(address)][std::size_t(page)] = std::uint8_t(data);
        return ReplyFrame(address, std::uint32_t(page << 8) | m_pages[std::size_t(address)][std::size_t(page)]);
    }
    // Addresses 18, 19 and 23..25 are neither registers nor test pages, so they answer with data
    // 0.
    if (address >= kRegisters)
        return ReplyFrame(address, 0);

    std::uint16_t& reg = m_registers[std::size_t(address)];
    if (!write) {
        // Only reads use the AMUX selection: data 0x003 answers channel 3's conversion instead of
        // the register's content.
        if (address == kAdcRequest)
            return ReplyFrame(address, m_adc[data & 7]);
        return ReplyFrame(address, reg);
    }
    switch (address) {
    case kStatus1:
    case kStatus2:
    case kStatus3:
        // Write-1-to-clear: with 0x041 held, writing 0x040 leaves 0x001.
        reg = std::uint16_t(reg & ~data);
        break;
    case 0x01:
        // Bits 9..7 keep their value: with 0x380 held, writing 0x000 gives 0x380.
        reg = std::uint16_t((reg & 0x380) | (data & 0x07F));
        break;
    default:
        reg = std::uint16_t(data);
        break;
    }
    return ReplyFrame(address, reg);
}

std::uint16_t JorvaneDevice::Register(int address) const
{
    return (address >= 0 && address < kRegisters) ? m_registers[std::size_t(address)] : 0;
}

void JorvaneDevice::SetRegister(int address, std::uint16_t value)
{
    if (address >= 0 && address < kRegisters)
        m_registers[std::size_t(address)] = value & 0x3FF;
}

std::uint8_t JorvaneDevice::Page(int address, int page) const
{
    if (!IsTestRegister(address) || page < 0 || page > 3)
        return 0;
    return m_pages[std::size_t(address)][std::size_t(page)];
}

void JorvaneDevice::SetAdc(int channel, std::uint16_t value)
{
    // The channel wraps to 0..7 (channel 9 sets channel 1), and the value is cut to ten bits.
    m_adc[std::size_t(channel & 7)] = value & 0x3FF;
}
