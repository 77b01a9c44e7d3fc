#pragma once

#include <array>
#include <cstdint>

// One 24-bit gate driver as seen through its SPI port. A frame is bit 23 write, bits 22..18
// register, bits 17..8 ten data bits, bits 7..0 CRC-8 (polynomial 0x2F, start 0x42) over bits
// 23..8. The chip answers one frame late: the reply to a frame carries the answer to the
// frame before it (bits 22..18 its register, bits 17..8 the data, a CRC in bits 7..0).
//
// Registers 0x00..0x11 hold ten bits each. A frame with a wrong CRC changes nothing, latches
// SPIERR (bit 6 of Status 2, register 0x0C) and is answered with zeros. Status 1..3 (0x0A,
// 0x0C, 0x0E) are cleared bit by bit by writing 1s. A read of the ADC request (0x10) with the
// AMUX selection in data bits 2..0 is answered with that channel's conversion. Cells 7..9 of
// Operating Mode 2 (0x01) cannot be written.
//
// Test registers 20..22 and 26..31 have four 8-bit pages each (page in data bits 9..8, value
// in bits 7..0); they take writes only after the passcode frame (register 20, data 0x1C6). A
// read of a test page is answered in the read frame's own reply (and, like every frame, once
// more in the next one).
class JorvaneDevice
{
public:
    static constexpr int kRegisters = 0x12;
    static constexpr int kStatus1 = 0x0A, kStatus2 = 0x0C, kStatus3 = 0x0E, kAdcRequest = 0x10;
    static constexpr std::uint16_t kSpiError = 1u << 6; // in Status 2
    static constexpr std::uint32_t kPasscodeData = 0x1C6;

    // One frame in, the reply to it out.
    std::uint32_t Transfer(std::uint32_t frame);

    std::uint16_t Register(int address) const;
    void SetRegister(int address, std::uint16_t value);
    std::uint8_t Page(int address, int page) const;
    void SetAdc(int channel, std::uint16_t value);
    bool TestMode() const { return m_testMode; }
    int CrcErrors() const { return m_crcErrors; }

    static bool IsTestRegister(int address);

private:
    // What the chip will send back during the next frame.
    std::uint32_t Answer(std::uint32_t frame);

    std::array<std::uint16_t, kRegisters> m_registers{};
    std::array<std::array<std::uint8_t, 4>, 32> m_pages{};
    std::array<std::uint16_t, 8> m_adc{};
    std::uint32_t m_nextReply = 0;
    bool m_testMode = false;
    int m_crcErrors = 0;
};
