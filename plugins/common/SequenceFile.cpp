#include "SequenceFile.h"

#include "NumberText.h"
#include "TextFile.h"

#include <algorithm>

namespace templatea {

bool SequenceFile::Save(const QString& path, const QStringList& steps, QString* error)
{
    return TextFile::writeLines(path, steps, error);
}

bool SequenceFile::Load(const QString& path, QStringList* steps, QString* error)
{
    QStringList lines;
    if (!TextFile::readLines(path, &lines, error))
        return false;
    if (steps)
        *steps = lines;
    return true;
}

void SequenceFile::SplitEntry(const QString& entry, QString* name, QString* value)
{
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    if (comma < 0) {
        *name = QString();
        *value = entry;
        return;
    }
    *name = entry.left(comma);
    *value = entry.mid(comma + 1);
}

namespace {

bool isDigit(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0' < base;
    return base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
}

// Nothing but digits (after "0x" in base 16), at least one.
bool onlyDigits(QStringView t, int base)
{
    if (base == 16 && t.size() > 2 && t[0] == QLatin1Char('0') && (t[1] == QLatin1Char('x') || t[1] == QLatin1Char('X')))
        t = t.mid(2);
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [base](QChar c) { return isDigit(c, base); });
}

} // namespace

std::uint32_t SequenceFile::ParseUnsigned32(QStringView text, int base, bool* complete)
{
    if (complete)
        *complete = false;
    // Read as the C library's unsigned conversion does: blanks, a sign, then the number; a
    // negative number wraps, one that does not fit in 32 bits saturates.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const bool sign = i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'));
    const bool negative = sign && text[i] == QLatin1Char('-');
    if (sign)
        ++i;
    const QStringView digits = text.mid(i);
    // The shared parser would skip more blanks and a sign; after the sign only digits count.
    if (digits.isEmpty() || digits.front().isSpace() || digits.front() == QLatin1Char('+'))
        return 0;
    bool ok = false, overflow = false;
    const std::uint64_t value = base == 16 ? NumberText::leadingHex(digits, &ok, &overflow)
                                           : NumberText::leadingUInt(digits, &ok, &overflow);
    if (!ok)
        return 0;
    const bool fits = !overflow && value <= 0xFFFFFFFFull;
    if (complete)
        *complete = !sign && fits && onlyDigits(digits.trimmed(), base);
    if (!fits)
        return 0xFFFFFFFFu;
    const auto v = std::uint32_t(value);
    return negative ? std::uint32_t(0u - v) : v;
}

} // namespace templatea
