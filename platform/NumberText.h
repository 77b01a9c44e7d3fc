#pragma once

#include "FrameworkApi.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// Numbers in files and fields, always in the C locale. Parsing takes the leading number of
// the text the way the file formats expect (leading blanks, an optional sign, digits up to
// the first other character); `ok` is false when there are no digits at all. Values that do
// not fit saturate and set `overflow`.
class TAMBOR_API NumberText
{
public:
    struct Options
    {
        bool* ok = nullptr;
        bool* overflow = nullptr;
    };

    // Decimal integer, e.g. "12abc" -> 12, " -7" -> -7, "x" -> 0 (ok = false).
    static std::int64_t leadingInt(QStringView text, bool* ok = nullptr, bool* overflow = nullptr);
    // Unsigned decimal, no sign accepted.
    static std::uint64_t leadingUInt(QStringView text, bool* ok = nullptr, bool* overflow = nullptr);
    // Hexadecimal with an optional "0x"/"0X" prefix, e.g. "1FZ" -> 0x1F.
    static std::uint64_t leadingHex(QStringView text, bool* ok = nullptr, bool* overflow = nullptr);
    // Floating point, '.' as the decimal point whatever the desktop's language.
    static double leadingDouble(QStringView text, bool* ok = nullptr);

    // printf-style formatting that always uses '.'.
    static QString formatDouble(double value, int decimals);
};
