#include "DataRamListing.h"

#include <algorithm>
#include <utility>

namespace microcode {

namespace {
// The widest reply a view keeps.
constexpr std::size_t kMaxBits = 32;
} // namespace

void DataRamListing::Begin(int words, int firstColumn, int perColumn)
{
    m_active = words > 0;
    m_words = words;
    m_next = 0;
    m_firstColumn = firstColumn;
    m_perColumn = std::max(perColumn, 1);
    m_owed = Owed::Nothing;
    m_current = 0;
    m_frames = 0;
    m_missing = 0;
    m_missingWords = 0;
}

void DataRamListing::ExpectSetUp()
{
    m_owed = Owed::SetUp;
    ++m_frames;
}

void DataRamListing::ExpectWord()
{
    m_owed = m_next < m_words ? Owed::Word : Owed::SetUp;
    m_current = m_next++;
    ++m_frames;
}

void DataRamListing::Unsent()
{
    if (m_owed == Owed::Word)
        --m_next;
    if (m_owed != Owed::Nothing)
        --m_frames;
    m_owed = Owed::Nothing;
}

std::optional<DataRamListing::Line> DataRamListing::Settle()
{
    const Owed owed = std::exchange(m_owed, Owed::Nothing);
    if (!m_active || owed == Owed::Nothing)
        return std::nullopt;
    ++m_missing;
    if (owed != Owed::Word)
        return std::nullopt;
    ++m_missingWords;
    return LineOf(m_current, MissingLine(m_current % m_perColumn));
}

std::optional<DataRamListing::Line> DataRamListing::OnReply(const std::uint8_t* bits, std::size_t count)
{
    if (!m_active || !bits || count == 0)
        return std::nullopt;
    // A set-up frame's reply is skipped; while nothing of the read is owed, a reply came too
    // late for its own frame and answers none.
    const Owed owed = std::exchange(m_owed, Owed::Nothing);
    if (owed != Owed::Word)
        return std::nullopt;
    return LineOf(m_current, Format(m_current % m_perColumn, bits, count));
}

DataRamListing::Line DataRamListing::LineOf(int word, const QString& text) const
{
    return Line{m_firstColumn + word / m_perColumn, text};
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

QString DataRamListing::MissingLine(int lineNumber)
{
    return QString::asprintf("%02d - no reply", lineNumber);
}

} // namespace microcode
