#include "DataRamListing.h"

#include <algorithm>

namespace microcode {

namespace {
// The widest reply a view keeps.
constexpr std::size_t kMaxBits = 32;
} // namespace

DataRamListing::DataRamListing(int firstColumn, int perColumn)
    : m_firstColumn(firstColumn), m_perColumn(std::max(perColumn, 1))
{
}

DataRamListing::Line DataRamListing::Word(int word, const std::uint8_t* bits, std::size_t count) const
{
    return {ColumnOf(word), Format(word % m_perColumn, bits, count)};
}

DataRamListing::Line DataRamListing::NoReply(int word) const
{
    return {ColumnOf(word), MissingLine(word % m_perColumn)};
}

DataRamListing::Line DataRamListing::CutShort(int word) const
{
    return {ColumnOf(word), CutShortLine(word % m_perColumn)};
}

int DataRamListing::ColumnOf(int word) const
{
    return m_firstColumn + word / m_perColumn;
}

QString DataRamListing::Format(int lineNumber, const std::uint8_t* bits, std::size_t count)
{
    // Bits beyond 32 are dropped and printed from the highest down; only bits 0..15 form the hex,
    // so 16 bits with 1 and 3 set end "1010 0x000A".
    const std::size_t n = std::min(count, kMaxBits);
    QString text = QString::asprintf("%02d - ", lineNumber);
    std::uint16_t value = 0;
    for (std::size_t i = n; i-- > 0;) {
        const bool set = bits[i] != 0;
        text += set ? QLatin1Char('1') : QLatin1Char('0');
        if (i < 16 && set)
            value |= std::uint16_t(1u << i);
    }
    text += QString::asprintf(" 0x%04X", unsigned(value));
    return text;
}

QString DataRamListing::MissingLine(int lineNumber)
{
    return QString::asprintf("%02d - no reply", lineNumber);
}

QString DataRamListing::CutShortLine(int lineNumber)
{
    return QString::asprintf("%02d - reply cut short", lineNumber);
}

} // namespace microcode
