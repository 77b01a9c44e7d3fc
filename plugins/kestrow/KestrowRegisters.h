#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The three 8-bit registers of the Kestrow gate driver and the words that read and write
// them: the high nibble is the command, the rest the data.
class KestrowRegisters
{
public:
    enum Row { StatusLatch = 0, Mode = 1, Mask = 2 };
    static constexpr int kRows = 3;
    static constexpr std::uint32_t kSetColor = 0xFF0000; // blue (0x00BBGGRR)

    struct RowSpec
    {
        const char* caption;
        int firstCellId;          // cells firstCellId + bit
        const char* labels[8];    // bit 0 first
        int readId, writeId, clearId;
        std::uint8_t readWord;
        std::uint8_t resetValue;  // shown under the cells
        std::uint8_t readOnlyMask; // cells a click does not toggle
    };
    static const std::array<RowSpec, kRows>& Rows();

    // What Write sends for the row's cells (bit i = cell i). The mode word is 0x40 with cells
    // 0-5 as bits 0-5 and cell 7 as bit 7 (cell 6 is not sent).
    static std::vector<std::uint8_t> WriteWords(Row row, std::uint8_t cells);
};
