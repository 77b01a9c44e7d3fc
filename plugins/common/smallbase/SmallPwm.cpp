/*
 * Checks a typed PWM frequency against the command's 16 bits; FrequencyToSend also shows any
 * refusal to the user.
 */
#include "SmallPwm.h"

#include "NumberText.h"
#include "UserNotifier.h"

std::optional<std::uint16_t> SmallPwm::Frequency(const QString& text, QString* problem)
{
    bool overflow = false;
    // Overflow is tested alongside the range, since leadingInt reports it apart from the value.
    const std::int64_t value = NumberText::leadingInt(text, nullptr, &overflow);
    QString why;
    // Cut to the command's 16 bits, -5 would go out as 65531 Hz and 70000 as 4464 Hz.
    if (value < 0)
        why = QStringLiteral("a frequency cannot be negative.");
    else if (overflow || value > kMaxFrequency)
        why = QStringLiteral("the largest frequency the dongle takes is %1 Hz.").arg(kMaxFrequency);
    if (why.isEmpty())
        return std::uint16_t(value);
    // The message quotes the field trimmed; with no `problem` pointer the refusal stays silent.
    if (problem)
        *problem = QStringLiteral("The PWM frequency \"%1\" was not sent: %2").arg(text.trimmed(), why);
    return std::nullopt;
}

std::optional<std::uint16_t> SmallPwm::FrequencyToSend(const QString& text)
{
    QString problem;
    const std::optional<std::uint16_t> frequency = Frequency(text, &problem);
    if (!frequency)
        userNotifier().message(problem);
    return frequency;
}
