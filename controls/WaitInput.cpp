/*
 * Checks the wait dialog's entries: parseValue accepts only trimmed ASCII digits within kMinimum
 * to kMaximum, and the unit helpers map between typed text, list positions and unit names.
 */
#include "WaitInput.h"

#include "NumberText.h"

const QStringList& WaitInput::units()
{
    static const QStringList list{QStringLiteral("ms"), QStringLiteral("s"), QStringLiteral("min"),
                                  QStringLiteral("hrs")};
    return list;
}

std::optional<std::uint32_t> WaitInput::parseValue(QStringView text, QString* error)
{
    const QStringView trimmed = text.trimmed();
    // Empty text, signs, inner spaces and decimal points all fail here, so "0" passes this check
    // and fails the range check below.
    bool digitsOnly = !trimmed.isEmpty();
    for (QChar c : trimmed)
        digitsOnly = digitsOnly && c.unicode() >= u'0' && c.unicode() <= u'9';
    if (!digitsOnly) {
        if (error)
            *error = notANumberMessage();
        return std::nullopt;
    }
    bool overflow = false;
    const std::uint64_t value = NumberText::leadingUInt(trimmed, nullptr, &overflow);
    // Digits beyond 64 bits set the overflow flag and get the range message, as do "0" and
    // "20000".
    if (overflow || value < kMinimum || value > kMaximum) {
        if (error)
            *error = rangeMessage();
        return std::nullopt;
    }
    return std::uint32_t(value);
}

int WaitInput::findUnit(QStringView text)
{
    if (text.isEmpty())
        return -1;
    const QStringList& list = units();
    // The first prefix match wins in list order, so "m" gives 0 ("ms"), "mi" gives 2 and "h" gives
    // 3.
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString WaitInput::unitForIndex(int index)
{
    switch (index) {
    case 1: return QStringLiteral("s");
    case 2: return QStringLiteral("min");
    case 3: return QStringLiteral("hrs");
    default: return QStringLiteral("ms");
    }
}

QString WaitInput::rangeMessage()
{
    return QStringLiteral("Please enter an integer between 1 and 10000.");
}

QString WaitInput::notANumberMessage()
{
    return QStringLiteral("Please enter a positive integer.");
}

QString WaitInput::unknownUnitMessage()
{
    return QStringLiteral("Please choose a unit from the list: ms, s, min or hrs.");
}
