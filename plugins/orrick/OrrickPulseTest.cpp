/*
 * Holds the tables behind the Orrick pulse test, each a function-local static made on first call:
 * the line buttons with their command and value, the frequency captions and their kHz.
 * FrequencyValue and DutyCode replace out-of-range input with a fallback, so PwmValue always
 * yields a word.
 */
#include "OrrickPulseTest.h"

#include <array>

const std::vector<OrrickPulseTest::LineButton>& OrrickPulseTest::Buttons()
{
    // D2B's Enable sends 0 and its Disable 1, the reverse of D1 and EN.
    static const std::vector<LineButton> buttons = {
        {"D1", "Enable", 2829, 1, 1, false},
        {"D1", "Disable", 2873, 1, 0, true},
        {"EN", "Enable", 2830, 2, 1, false},
        {"EN", "Disable", 2874, 2, 0, true},
        {"D2B", "Enable", 2831, 3, 0, false},
        {"D2B", "Disable", 2875, 3, 1, true},
        {"Slew Select", "High", 2832, 4, 1, false},
        {"Slew Select", "Low", 2876, 4, 0, true},
        {"Input Invert", "Yes", 2833, 7, 1, false},
        {"Input Invert", "No", 2877, 7, 0, true},
        {"Direction", "Forward", 2834, 8, 0, true},
        {"Direction", "Reverse", 2878, 8, 1, false},
        {"Braking (Recirculation)", "Low Side", 2835, 9, 1, true},
        {"Braking (Recirculation)", "High Side", 2879, 9, 0, false},
    };
    return buttons;
}

const std::vector<const char*>& OrrickPulseTest::FrequencyEntries()
{
    static const std::vector<const char*> entries = {"1KHz", "2KHz", "4KHz", "8KHz", "10KHz", "20KHz", "30KHz", "40KHz"};
    return entries;
}

std::uint32_t OrrickPulseTest::FrequencyValue(int index)
{
    static constexpr std::array<std::uint32_t, 8> kHz = {1, 2, 4, 8, 10, 20, 30, 40};
    // The kHz follow the captions' order: index 3 ("8KHz") gives 8, and -1 gives 10.
    return (index >= 0 && index < int(kHz.size())) ? kHz[std::size_t(index)] : 10;
}

std::uint32_t OrrickPulseTest::DutyCode(int position)
{
    // A higher position gives a lower code: 0 gives 9 and 8 gives 1.
    return (position >= 0 && position <= 8) ? std::uint32_t(9 - position) : 5;
}
