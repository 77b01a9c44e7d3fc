/*
 * Supplies the fixed layout of the three register rows and encodes a row's cells into the words
 * Write sends.
 */
#include "KestrowRegisters.h"

const std::array<KestrowRegisters::RowSpec, KestrowRegisters::kRows>& KestrowRegisters::Rows()
{
    // Entries follow the Row enum order, so Rows()[Mode] is the Mode Bits spec. The numbers in
    // each entry follow RowSpec's field order.
    static const std::array<RowSpec, kRows> rows{{
        {"Status Latch Bits",
         1000,
         {"TLIM Detected on any channel", "DESAT Detected on any channel", "Low\r\nVLS", "Over Current", "Phase Error",
          "Framing Error", "Write Error", "Reset Event"},
         1026, 1030, 1061, 0x00, 0x80, 0x00},
        {"Mode Bits",
         1009,
         {"Lock\r\nBit", "FULLON Mode", "0", "Desat-\r\nuration Mode", "Calib-\r\nration Overflow", "Zero Deadtime Set",
          "Deadtime Calib-\r\nration", "0"},
         1028, 1031, 1062, 0x01, 0x00, 0xF0},
        {"Mask Bits",
         1017,
         {"TLIM Detected on any channel", "DESAT Detected on any channel", "Low\r\nVLS", "Over Current", "Phase Error",
          "Framing Error", "Write Error", "Reset Event"},
         1029, 1032, 1063, 0x02, 0xFF, 0x00},
    }};
    return rows;
}

std::vector<std::uint8_t> KestrowRegisters::WriteWords(Row row, std::uint8_t cells)
{
    // Status Latch and Mask split the byte into two nibble words; e.g. Mask cells 0xA5 give 0x25,
    // then 0x3A.
    const std::uint8_t low = cells & 0x0F, high = cells >> 4;
    switch (row) {
    case StatusLatch:
        return {std::uint8_t(0x60 | low), std::uint8_t(0x70 | high)};
    case Mode:
        // E.g. cells 0x81 give 0xC1.
        return {std::uint8_t(0x40 | (cells & 0x3F) | (cells & 0x80))};
    case Mask:
        return {std::uint8_t(0x20 | low), std::uint8_t(0x30 | high)};
    }
    // Reached only for a value outside the enum, in which case nothing is sent.
    return {};
}
