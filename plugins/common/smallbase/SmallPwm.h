#pragma once

#include <QString>
#include <cstdint>

// The PWM frequency as the small views send it to the dongle.
class SmallPwm
{
public:
    // The leading decimal number of the frequency field, truncated to 16 bits ("70000" gives
    // 4464; a field without digits gives 0).
    static std::uint16_t FrequencyValue(const QString& text);
};
