/*
 * Walks one RAM read frame by frame: the set-up frames first, then one clock word per RAM word,
 * with at most one frame awaited at a time. Next and Expect hand out and claim a frame. Then
 * exactly one of Answered, Missed, CutShort or Unsent settles it, and Settle turns a word frame's
 * reply into a listing line and moves on. The counters kept along the way feed Notice and EndLine
 * once the state has left Running.
 */
#include "RamRead.h"

#include <utility>

namespace microcode {

RamRead::RamRead(std::vector<SetUpFrame> setUp, int words, DataRamListing listing)
    : m_setUp(std::move(setUp)), m_words(std::max(words, 0)), m_listing(listing)
{
    // With no set-up frames and no words the read is Complete from the start, so Next never yields
    // a frame.
    m_state = FrameCount() > 0 ? State::Running : State::Complete;
}

std::optional<Frame> RamRead::Next() const
{
    if (!Running() || m_awaited)
        return std::nullopt;
    if (m_next < int(m_setUp.size()))
        return m_setUp[std::size_t(m_next)].frame;
    // Past the set-up, every frame is the same 16-bit clock word; its reply carries the word at
    // WordAt.
    return Frame{kClockWord, 16};
}

void RamRead::Expect()
{
    if (!Running() || m_awaited)
        return;
    m_awaited = true;
    ++m_frames;
}

void RamRead::Unsent()
{
    if (!Running() || !m_awaited)
        return;
    m_awaited = false;
    // The frame counted by Expect never went out, so it is taken back out of the total that Notice
    // reports.
    --m_frames;
    // A failed optional set-up frame is skipped; a failed required set-up frame or any word frame
    // ends the read as SendFailed.
    if (!IsWordFrame() && !m_setUp[std::size_t(m_next)].required)
        Advance();
    else
        m_state = State::SendFailed;
}

std::optional<DataRamListing::Line> RamRead::Answered(const std::uint8_t* bits, std::size_t count)
{
    if (!bits || count == 0)
        return std::nullopt;
    return Settle(Reply::Came, bits, count);
}

std::optional<DataRamListing::Line> RamRead::Missed()
{
    return Settle(Reply::Missing);
}

std::optional<DataRamListing::Line> RamRead::CutShort()
{
    return Settle(Reply::CutShort);
}

std::optional<DataRamListing::Line> RamRead::Settle(Reply reply, const std::uint8_t* bits, std::size_t count)
{
    if (!Running() || !m_awaited)
        return std::nullopt;
    m_awaited = false;
    // Only silence counts towards giving up: a reply cut short still came.
    if (reply != Reply::Missing)
        m_inARow = 0;
    else if (m_inARow++ == 0)
        m_silentFrom = WordAt();
    m_missing += reply == Reply::Missing;
    m_cut += reply == Reply::CutShort;
    std::optional<DataRamListing::Line> line;
    if (IsWordFrame()) {
        switch (reply) {
        case Reply::Came:
            line = m_listing.Word(WordAt(), bits, count);
            ++m_wordsRead;
            break;
        case Reply::CutShort:
            line = m_listing.CutShort(WordAt());
            ++m_cutWords;
            break;
        case Reply::Missing:
            line = m_listing.NoReply(WordAt());
            ++m_missingWords;
            break;
        }
    }
    Advance();
    // Also at the last frame: the words were read, but the dongle has stopped answering.
    if (m_inARow >= kMissingInARow)
        m_state = State::Unanswered;
    return line;
}

void RamRead::Advance()
{
    if (++m_next >= FrameCount())
        m_state = State::Complete;
}

void RamRead::Stop(State why)
{
    // Only Stopped and Hidden are taken, and only while running; a read that has already ended
    // keeps its state.
    if (Running() && (why == State::Stopped || why == State::Hidden)) {
        m_state = why;
        m_awaited = false;
    }
}

QString RamRead::Address(int word) const
{
    int digits = 2;
    // Example: for 256 words the last is 0xFF, and 255 >> 8 = 0 keeps two digits; for 4096 words,
    // 4095 >> 8 = 15 adds one, giving "0xFFF".
    for (int last = std::max(m_words - 1, 0) >> 8; last > 0; last >>= 4)
        ++digits;
    return QStringLiteral("0x") + QString::number(word, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString RamRead::EndText(const QString& pattern, int at) const
{
    return pattern.arg(Address(at), QStringLiteral("%1 of the %2 words were read.").arg(m_wordsRead).arg(m_words));
}

QString RamRead::Notice() const
{
    if (m_state == State::Unanswered)
        return EndText(QStringLiteral("The dongle stopped answering at address %1: %2"), m_silentFrom);
    // A running, stopped, hidden or SendFailed read gets no message, nor does a complete one whose
    // replies all came whole.
    if (m_state != State::Complete || (m_missing == 0 && m_cut == 0))
        return {};
    // "4 of its 195 replies were missing, 2 came cut short."
    QString text = QStringLiteral("The read is not complete: %1 of its %2 replies ")
                       .arg(m_missing > 0 ? m_missing : m_cut)
                       .arg(m_frames);
    if (m_missing > 0)
        text += QStringLiteral("were missing");
    if (m_missing > 0 && m_cut > 0)
        text += QStringLiteral(", %1 ").arg(m_cut);
    if (m_cut > 0)
        text += QStringLiteral("came cut short");
    text += QLatin1Char('.');
    if (m_missingWords > 0)
        text += QStringLiteral(" The addresses whose word did not come show \"no reply\".");
    if (m_cutWords > 0)
        text += QStringLiteral(" The addresses whose reply came cut short show \"reply cut short\".");
    return text;
}

std::optional<DataRamListing::Line> RamRead::EndLine() const
{
    if (m_state != State::Stopped && m_state != State::Hidden)
        return std::nullopt;
    const int at = WordAt();
    const QString text = m_state == State::Stopped
                             ? EndText(QStringLiteral("The read was stopped at address %1: %2"), at)
                             : EndText(QStringLiteral("The read stopped at address %1 when its view was hidden: %2"), at);
    // The word is capped at the last one, so a read stopped after its final word still names a
    // column; with no words this is word 0's column.
    return DataRamListing::Line{m_listing.ColumnOf(std::min(at, std::max(m_words - 1, 0))), text};
}

} // namespace microcode
