/*
 * Parses the leading number of a text by hand, in the C locale whatever the process locale is.
 * Blanks are skipped and each function handles its own sign. accumulate gathers the digits,
 * saturating at a limit the caller picks, and report copies its flags to the optional
 * out-pointers. Doubles go through std::from_chars on an ASCII copy of the text; strtod_l under a
 * C locale decides the value only when the number is out of range.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <limits>
#include <string>

namespace {
qsizetype skipBlanks(QStringView t, qsizetype i)
{
    // These are the six characters the C library counts as white space in the C locale; any other
    // Unicode space stops the skip.
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\r' || t[i] == u'\n' ||
                            t[i] == u'\v' || t[i] == u'\f'))
        ++i;
    return i;
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = 10 + (u - u'a');
    else if (u >= u'A' && u <= u'F')
        v = 10 + (u - u'A');
    // A letter at or above the base counts as no digit, so in base 10 "12a" stops before the 'a'.
    return v < base ? v : -1;
}

// Accumulates digits from position i; returns the magnitude, saturated at `limit`.
std::uint64_t accumulate(QStringView t, qsizetype i, int base, std::uint64_t limit, bool& any, bool& over)
{
    std::uint64_t value = 0;
    for (; i < t.size(); ++i) {
        const int d = digitValue(t[i], base);
        if (d < 0)
            break;
        any = true;
        // After saturation the remaining digits are still consumed, but the value no longer
        // changes.
        if (over)
            continue;
        // Checks value * base + d <= limit without overflowing: with limit 9223372036854775807 and
        // value 922337203685477580, d = 7 gives exactly the limit, while d = 8 saturates.
        if (value > (limit - std::uint64_t(d)) / std::uint64_t(base)) {
            over = true;
            value = limit;
            continue;
        }
        value = value * std::uint64_t(base) + std::uint64_t(d);
    }
    return value;
}

void report(bool* ok, bool any, bool* overflow, bool over)
{
    if (ok)
        *ok = any;
    if (overflow)
        *overflow = over;
}
} // namespace

std::int64_t NumberText::leadingInt(QStringView t, bool* ok, bool* overflow)
{
    qsizetype i = skipBlanks(t, 0);
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    bool any = false, over = false;
    // A negative value may go one further in magnitude, to 2^63, for the minimum.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t magnitude = accumulate(t, i, 10, limit, any, over);
    report(ok, any, overflow, over);
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

std::uint64_t NumberText::leadingUInt(QStringView t, bool* ok, bool* overflow)
{
    qsizetype i = skipBlanks(t, 0);
    // Only '+' is skipped, so "-5" has no digits and gives 0 with ok false.
    if (i < t.size() && t[i] == u'+')
        ++i;
    bool any = false, over = false;
    const std::uint64_t v = accumulate(t, i, 10, std::numeric_limits<std::uint64_t>::max(), any, over);
    report(ok, any, overflow, over);
    return v;
}

std::uint64_t NumberText::leadingHex(QStringView t, bool* ok, bool* overflow)
{
    qsizetype i = skipBlanks(t, 0);
    // The prefix is skipped only when a hex digit follows it, so "0xZ" reads as the single digit 0
    // with ok true.
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X') &&
        (i + 2 < t.size() && digitValue(t[i + 2], 16) >= 0))
        i += 2;
    bool any = false, over = false;
    const std::uint64_t v = accumulate(t, i, 16, std::numeric_limits<std::uint64_t>::max(), any, over);
    report(ok, any, overflow, over);
    return v;
}

double NumberText::leadingDouble(QStringView t, bool* ok)
{
    const qsizetype start = skipBlanks(t, 0);
    std::string ascii;
    // The copy stops at the first non-ASCII character, which from_chars could not take anyway.
    for (qsizetype i = start; i < t.size() && t[i].unicode() < 0x80; ++i)
        ascii.push_back(char(t[i].unicode()));
    const char* first = ascii.c_str();
    const char* last = ascii.c_str() + ascii.size();
    // from_chars takes no '+'; one '+' is allowed before the digits, as atof does ("+-1" is no number).
    if (!ascii.empty() && ascii[0] == '+' && (ascii.size() < 2 || ascii[1] != '-'))
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Out of range still counts as a number; its value is decided below.
    const bool parsed = result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, each with its sign. Which one it is
        // depends on digits and exponent together ("1000e-2" is no small number), so the C
        // library decides it, in its C locale, on exactly the text from_chars took.
        const std::string number(first, result.ptr);
        static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (cLocale) {
            value = ::strtod_l(number.c_str(), nullptr, cLocale);
        } else {
            const char* e = std::find_if(first, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
            // Without the C locale, only the sign after the exponent mark is checked: "1e-400"
            // gives 0 and "-1e400" gives negative infinity.
            const bool tiny = e != result.ptr && e + 1 != result.ptr && e[1] == '-';
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
            if (*first == '-')
                value = -value;
        }
    }
    if (ok)
        *ok = parsed;
    // Any failure, such as "+-1" or "abc", returns 0.0.
    return parsed ? value : 0.0;
}

QString NumberText::formatDouble(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}
