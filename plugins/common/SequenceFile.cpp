#include "SequenceFile.h"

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

namespace {
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}
} // namespace

std::uint32_t SequenceFile::ParseUnsigned32(QStringView text, int base)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isSpace = [](QChar c) {
        const char16_t u = c.unicode();
        return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
    };
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (base == 16 && i + 2 < n && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X')) && digitValue(text[i + 2]) < 16)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    bool any = false;
    for (; i < n; ++i) {
        const int d = digitValue(text[i]);
        if (d >= base)
            break;
        any = true;
        value = value * std::uint64_t(base) + std::uint64_t(d);
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0x100000000ull; // stays bounded however many digits follow
        }
    }
    if (!any)
        return 0;
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = std::uint32_t(value);
    return negative ? std::uint32_t(0u - v) : v;
}

} // namespace templatea
