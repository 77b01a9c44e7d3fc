#pragma once

#include "FrameworkApi.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// The wait dialog's rules, without a widget: the value's range and the unit list.
class TAMBOR_API WaitInput
{
public:
    static constexpr std::uint32_t kMinimum = 1;
    static constexpr std::uint32_t kMaximum = 10000;

    // "ms", "s", "min", "hrs", in this order.
    static const QStringList& units();
    // The wait time, or nothing with the message to show.
    static std::optional<std::uint32_t> parseValue(QStringView text, QString* error = nullptr);
    // Index of the first unit that begins with `text` (case ignored), -1 when none does or the
    // text is empty.
    static int findUnit(QStringView text);
    // The unit of a list index, "ms" for anything else.
    static QString unitForIndex(int index);

    static QString rangeMessage();      // "Please enter an integer between 1 and 10000."
    static QString notANumberMessage(); // "Please enter a positive integer."
    static QString unknownUnitMessage();
};
