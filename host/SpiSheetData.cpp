/*
 * Holds the fixed tables of the SPI configuration sheet and converts between stored SpiSettings
 * and the page's radio indexes. pageValuesFor turns settings into indexes, with -1 for a stored
 * value that a group cannot show. apply writes the indexes back over a copy of the settings, so a
 * round trip keeps every field whose value a radio can show. The clock radios map radio order to
 * stored clock codes, and that order differs from the code order.
 */
#include "SpiSheetData.h"

namespace {
// Each entry pairs a label with the clock code stored in the settings; the "4 MHz" entry at index
// 2 holds code 0.
const std::array<SpiSheetData::ClockRadio, SpiSheetData::ClockRadioCount> kClockRadios = {{
    {"12 MHz  *", 4, true},
    {"6 MHz  *", 5, true},
    {"4 MHz", 0, false},
    {"2 MHz  *", 6, true},
    {"1 MHz", 1, false},
    {"500 KHz", 2, false},
    {"62.5 KHz", 3, false},
}};

const char* const kLowIdle = "CLK is low before and after transfer.";
const char* const kHighIdle = "CLK is high before and after transfer.";
const char* const kValidRising = "DI and DO are valid on rising edge of CLK.";
const char* const kValidFalling = "DI and DO are valid on falling edge of CLK.";
const char* const kToggleRising = "DI and DO are toggled on rising edge of CLK.";
const char* const kToggleFalling = "DI and DO are toggled on falling edge of CLK.";

const std::array<SpiSheetData::TypeInfo, SpiSheetData::TypeCount> kTypes = {{
    {"Type 1", false, true, false, kLowIdle, kValidRising, kToggleFalling},
    {"Type 2", false, false, true, kLowIdle, kValidFalling, kToggleRising},
    {"Type 3", true, false, true, kHighIdle, kValidFalling, kToggleRising},
    {"Type 4", true, true, false, kHighIdle, kValidRising, kToggleFalling},
    {"Type 5", false, false, false, kLowIdle, kValidFalling, kToggleFalling},
    {"Type 6", false, true, true, kLowIdle, kValidRising, kToggleRising},
    {"Type 7", true, true, true, kHighIdle, kValidRising, kToggleRising},
}};

const std::array<const char*, SpiSheetData::RefClockCount> kRefClocks = {
    "4 MHz", "2 MHz", "1 MHz", "500 KHz", "250 KHz", "125 KHz", "62.5 KHz", "31.25 KHz",
};

bool inRange(int value, int count)
{
    return value >= 0 && value < count;
}
} // namespace

const std::array<SpiSheetData::ClockRadio, SpiSheetData::ClockRadioCount>& SpiSheetData::clockRadios()
{
    return kClockRadios;
}

int SpiSheetData::clockRadioForCode(std::uint32_t clockCode)
{
    for (int i = 0; i < ClockRadioCount; ++i)
        if (kClockRadios[i].clockCode == clockCode)
            return i;
    // Unknown codes get radio 2, the "4 MHz" radio with code 0, so applying that radio back stores
    // code 0.
    return 2;
}

const SpiSheetData::TypeInfo* SpiSheetData::typeInfo(int index)
{
    return inRange(index, TypeCount) ? &kTypes[std::size_t(index)] : nullptr;
}

const std::array<const char*, SpiSheetData::RefClockCount>& SpiSheetData::refClockLabels()
{
    return kRefClocks;
}

std::array<std::uint8_t, 16> SpiSheetData::refClockPacket(int index)
{
    std::array<std::uint8_t, 16> packet{};
    // Only the low three bits of index are used; bit 3 is set and the result is shifted left by 3.
    // Index 5 gives (5 | 8) << 3 = 104, and index 9 gives 72, the same byte as index 1.
    packet[2] = std::uint8_t(((unsigned(index) & 7u) | 8u) << 3);
    return packet;
}

SpiSheetData::PageValues SpiSheetData::pageValuesFor(const SpiSettings& s)
{
    // Values at or past count give -1, so the page shows no radio checked instead of indexing out
    // of range.
    const auto radio = [](std::uint32_t v, int count) { return v < std::uint32_t(count) ? int(v) : -1; };
    PageValues v;
    v.clockRadio = clockRadioForCode(s.clockCode);
    v.bitOrder = radio(s.lsbFirst, 2);
    v.chipSelect = radio(s.csPolarity, 2);
    v.dataIn = radio(s.diPolarity, 2);
    v.dataOut = radio(s.doPolarity, 2);
    v.spiType = radio(s.spiType, TypeCount);
    return v;
}

SpiSettings SpiSheetData::apply(const SpiSettings& settings, const PageValues& v)
{
    SpiSettings s = settings;
    // Each group is applied only when its index is in range, so -1 keeps the old field.
    if (inRange(v.clockRadio, ClockRadioCount))
        s.clockCode = kClockRadios[std::size_t(v.clockRadio)].clockCode;
    if (inRange(v.bitOrder, 2))
        s.lsbFirst = std::uint8_t(v.bitOrder);
    if (inRange(v.chipSelect, 2))
        s.csPolarity = std::uint32_t(v.chipSelect);
    if (inRange(v.dataIn, 2))
        s.diPolarity = std::uint32_t(v.dataIn);
    if (inRange(v.dataOut, 2))
        s.doPolarity = std::uint32_t(v.dataOut);
    if (inRange(v.spiType, TypeCount))
        s.spiType = std::uint32_t(v.spiType);
    return s;
}
