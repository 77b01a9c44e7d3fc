#pragma once

#include <array>
#include <cstdint>

// The four 13-bit registers of the Rendle H-bridge and the 16-bit words that reach them:
// bit 15 write, bits 14-13 the register, bits 12-0 the data (bit i = cell i of its row).
class RendleRegisters
{
public:
    enum Register { DeviceId = 0, Status = 1, FaultMask = 2, Control = 3 };
    static constexpr int kRows = 4;
    static constexpr int kCells = 13;
    static constexpr std::uint16_t kDataMask = 0x1FFF;

    // Cells of "Configuration and Control".
    enum ControlBit { VIN1 = 0, VIN2 = 1, INPUT = 2, MODE = 3, EN = 4, SR0 = 5, SR1 = 6, SR2 = 7, ILIM0 = 8, ILIM1 = 9,
                      AL = 10, TM = 11, CL = 12 };
    // Cell of "Fault Status Mask".
    static constexpr int DOV = 12;

    struct RowSpec
    {
        const char* caption;
        int firstCellId; // cells firstCellId + bit
        const char* labels[kCells]; // bit 0 first
        int readId;
        int writeId;  // 0: none
        int clearId;  // 0: none
    };
    static const std::array<RowSpec, kRows>& Rows();

    static std::uint16_t ReadWord(int reg) { return std::uint16_t((reg & 3) << 13); }
    static std::uint16_t WriteWord(int reg, std::uint16_t cells)
    {
        return std::uint16_t(0x8000 | (reg & 3) << 13 | (cells & kDataMask));
    }
    static bool Writable(int reg) { return Rows()[std::size_t(reg)].writeId != 0; }
};
