#pragma once

#include "SpiSettings.h"

#include <array>
#include <cstdint>

// The tables and rules of the SPI configuration sheet that need no window.
class SpiSheetData
{
public:
    static constexpr int ClockRadioCount = 7;
    static constexpr int TypeCount = 7;
    static constexpr int RefClockCount = 8;

    struct ClockRadio
    {
        const char* label;
        std::uint32_t clockCode;
        bool newProtocolOnly; // the dongle's faster clocks need the 16-byte protocol
    };
    // In radio order; the radio index is also the clock index of the 16-byte packet.
    static const std::array<ClockRadio, ClockRadioCount>& clockRadios();
    // Stored clock code -> radio index (unknown codes show "4 MHz").
    static int clockRadioForCode(std::uint32_t clockCode);

    struct TypeInfo
    {
        const char* label;        // "Type 1" …
        bool clockIdleHigh;       // CLK level before and after the transfer
        bool validOnRising;       // DI and DO are sampled on this edge
        bool toggleOnRising;      // DI and DO change on this edge
        const char* idleNote;
        const char* validNote;
        const char* toggleNote;
    };
    // Index 0..6; nullptr outside.
    static const TypeInfo* typeInfo(int index);

    static const std::array<const char*, RefClockCount>& refClockLabels();
    // The 16-byte reference-clock packet: all zero but byte 2 = (r | 8) << 3.
    static std::array<std::uint8_t, 16> refClockPacket(int index);

    // What the "SPI Parameters" page holds; -1 where a radio group has nothing checked.
    struct PageValues
    {
        int clockRadio = -1;
        int bitOrder = -1;  // 0 = MSB first, 1 = LSB first
        int chipSelect = -1;
        int dataIn = -1;
        int dataOut = -1;
        int spiType = -1;
    };
    static PageValues pageValuesFor(const SpiSettings& settings);
    // The page's values over `settings`. A group with nothing checked (or out of range) keeps
    // the old value, so an odd stored value can never turn into -1.
    static SpiSettings apply(const SpiSettings& settings, const PageValues& values);
};
