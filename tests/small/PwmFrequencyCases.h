#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The PWM frequency field of the small views: what each typed text sends, or why it is
// refused (then nothing is sent).
struct PwmFrequencyCase
{
    const char* text;
    std::optional<std::uint16_t> sent;
    const char* refusal = nullptr;
};

inline const std::vector<PwmFrequencyCase>& PwmFrequencyCases()
{
    static const char* const kNegative = "a frequency cannot be negative.";
    static const char* const kTooLarge = "the largest frequency the dongle takes is 65535 Hz.";
    static const std::vector<PwmFrequencyCase> cases = {
        {"10", 10},
        {"5000", 5000},
        {"65535", 65535},
        {"12abc", 12}, // the leading number
        {" 7", 7},
        {"+8", 8},
        {"-0", 0},
        {"", 0},
        {"abc", 0},
        {"-5", std::nullopt, kNegative},
        {"-99999999999999999999", std::nullopt, kNegative},
        {"65536", std::nullopt, kTooLarge},
        {"70000", std::nullopt, kTooLarge},
        {"99999999999999999999", std::nullopt, kTooLarge},
    };
    return cases;
}

// The message a refused case gives the user, for the text as the field holds it (a field may
// hold fewer characters than the case has).
inline QString PwmRefusalText(const PwmFrequencyCase& c, const QString& held)
{
    return QStringLiteral("The PWM frequency \"%1\" was not sent: %2").arg(held.trimmed(), QString::fromLatin1(c.refusal));
}
inline QString PwmRefusalText(const PwmFrequencyCase& c)
{
    return PwmRefusalText(c, QString::fromLatin1(c.text));
}
