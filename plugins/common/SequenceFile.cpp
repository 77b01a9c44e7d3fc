#include "SequenceFile.h"

#include "NumberText.h"
#include "TextFile.h"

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

std::uint32_t SequenceFile::ParseUnsigned32(QStringView text, int base)
{
    // Read as the C library's unsigned conversion does: blanks, a sign, then the number; a
    // negative number wraps, one that does not fit in 32 bits saturates.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const QStringView digits = text.mid(i);
    // The shared parser would skip more blanks and a sign; after the sign only digits count.
    if (digits.isEmpty() || digits.front().isSpace() || digits.front() == QLatin1Char('+'))
        return 0;
    bool ok = false, overflow = false;
    const std::uint64_t value = base == 16 ? NumberText::leadingHex(digits, &ok, &overflow)
                                           : NumberText::leadingUInt(digits, &ok, &overflow);
    if (!ok)
        return 0;
    if (overflow || value > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    const auto v = std::uint32_t(value);
    return negative ? std::uint32_t(0u - v) : v;
}

} // namespace templatea
