#pragma once

#include <cstdint>
#include <vector>

// What the Orrick pulse-test view sends: one dongle command per button, the PWM command made
// of the frequency entry and the duty position, and the two commands its poller repeats.
class OrrickPulseTest
{
public:
    struct LineButton
    {
        const char* group;
        const char* caption;
        int id;
        std::uint8_t command;
        std::uint32_t value;
        bool checkedAtStart; // the radio the view starts on (nothing is sent for it)
    };
    static const std::vector<LineButton>& Buttons();

    static constexpr std::uint8_t kPwmCommand = 6;
    static constexpr std::uint8_t kStatusCommand = 5;
    static constexpr std::uint8_t kCurrentCommand = 10;
    static constexpr std::uint32_t kCurrentChannel = 8;

    // The frequency entries and the kHz each puts into bits 15-8.
    static const std::vector<const char*>& FrequencyEntries();
    static std::uint32_t FrequencyValue(int index);  // no selection: 10
    static std::uint32_t DutyCode(int position);     // 9 - position; outside 0..8: 5
    static std::uint32_t PwmValue(int frequencyIndex, int dutyPosition)
    {
        return FrequencyValue(frequencyIndex) << 8 | DutyCode(dutyPosition);
    }
};
