#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The PWM frequency as the small views send it to the dongle.
class SmallPwm
{
public:
    // The command carries the frequency in 16 bits.
    static constexpr std::int64_t kMaxFrequency = 0xFFFF;

    // The leading decimal number of the frequency field ("12abc" gives 12; a field without
    // digits gives 0). None when that number is negative or does not fit the command; then
    // `problem` (when given) says so in words for the user.
    static std::optional<std::uint16_t> Frequency(const QString& text, QString* problem = nullptr);
    // The same, and a refused frequency is told to the user: the caller sends nothing.
    static std::optional<std::uint16_t> FrequencyToSend(const QString& text);
};
