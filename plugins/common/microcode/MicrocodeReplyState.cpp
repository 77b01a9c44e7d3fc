#include "MicrocodeReplyState.h"

#include "MicrocodeFrames.h"
#include "WordBits.h"

#include <algorithm>

namespace microcode {

MicrocodeReplyState::MicrocodeReplyState(Clock now)
{
    m_awaited.SetClock(std::move(now));
    // A frame whose reply never came is lost; a read among them is over.
    m_awaited.SetExpiredHandler([this](std::uint64_t ticket, bool) {
        if (ticket == m_readTicket)
            m_readPending = false;
        ++m_lost;
    });
}

void MicrocodeReplyState::Forget()
{
    m_lost += m_awaited.Clear();
    m_readPending = false;
}

MicrocodeReplyState::Outcome MicrocodeReplyState::OnReply(const std::uint8_t* bits, std::size_t count)
{
    // Status packets and the firmware record carry no reply: they neither end a read nor
    // take part in the comparison.
    if (count == 0 || !bits)
        return Outcome::Ignored;
    const std::size_t n = std::min(count, kReplyBits);
    std::copy_n(bits, n, m_replyBits.begin());

    // A reply to another sender's frame (another view of the plug-in, or one given up here and
    // already counted as lost) says nothing of this view's frames.
    const auto reply = m_awaited.Receive();
    if (reply.owner != replies::AwaitedReplies<bool>::Owner::Mine)
        return Outcome::Ignored;
    const bool answersRead = reply.id == m_readTicket;
    if (answersRead && m_readPending) {
        m_readPending = false;
        return Outcome::Painted;
    }
    m_spiError = !MicrocodeFrames::MatchesPattern(m_replyBits.data(), int(n));
    if (m_spiError)
        ++m_mismatches;
    return Outcome::Compared;
}

std::uint16_t MicrocodeReplyState::ReplyValue() const
{
    return std::uint16_t(WordBits::Word(m_replyBits.data(), m_replyBits.size(), 0, 16));
}

} // namespace microcode
