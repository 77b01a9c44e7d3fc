#include "DataRamListing.h"

#include <algorithm>

namespace microcode {

namespace {
// The widest reply a view keeps.
constexpr std::size_t kMaxBits = 32;
} // namespace

void DataRamListing::Begin(int skip, int words, int firstColumn, int perColumn)
{
    m_active = words > 0;
    m_skip = std::max(skip, 0);
    m_words = words;
    m_next = 0;
    m_firstColumn = firstColumn;
    m_perColumn = std::max(perColumn, 1);
}

void DataRamListing::RemoveSkip()
{
    if (m_skip > 0)
        --m_skip;
}

std::optional<DataRamListing::Line> DataRamListing::OnReply(const std::uint8_t* bits, std::size_t count)
{
    if (!m_active || !bits || count == 0)
        return std::nullopt;
    if (m_skip > 0) {
        --m_skip;
        return std::nullopt;
    }
    const int index = m_next++;
    if (m_next >= m_words)
        m_active = false;
    return Line{m_firstColumn + index / m_perColumn, Format(index % m_perColumn, bits, count)};
}

QString DataRamListing::Format(int lineNumber, const std::uint8_t* bits, std::size_t count)
{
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

} // namespace microcode
