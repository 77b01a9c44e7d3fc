#include "MicrocodeReplyState.h"

#include "MicrocodeFrames.h"

#include <algorithm>

namespace microcode {

MicrocodeReplyState::MicrocodeReplyState(Clock now)
    : m_now(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

std::uint64_t MicrocodeReplyState::Expect(bool isRead)
{
    const std::uint64_t ticket = m_nextTicket++;
    m_owed.push_back({ticket, isRead, m_now()});
    if (isRead) {
        m_readTicket = ticket;
        m_readPending = true;
    }
    return ticket;
}

void MicrocodeReplyState::Withdraw(std::uint64_t ticket)
{
    const auto it = std::find_if(m_owed.begin(), m_owed.end(), [&](const Owed& o) { return o.ticket == ticket; });
    if (it != m_owed.end())
        m_owed.erase(it);
    if (ticket == m_readTicket)
        m_readPending = false;
}

void MicrocodeReplyState::Forget()
{
    m_lost += m_owed.size();
    m_owed.clear();
    m_readPending = false;
}

void MicrocodeReplyState::DropLost()
{
    const auto now = m_now();
    while (!m_owed.empty() && now - m_owed.front().sent > kReplyTimeout) {
        if (m_owed.front().ticket == m_readTicket)
            m_readPending = false;
        m_owed.pop_front();
        ++m_lost;
    }
}

MicrocodeReplyState::Outcome MicrocodeReplyState::OnReply(const std::uint8_t* bits, std::size_t count)
{
    // Status packets and the firmware record carry no reply: they neither end a read nor
    // take part in the comparison.
    if (count == 0 || !bits)
        return Outcome::Ignored;
    const std::size_t n = std::min(count, kReplyBits);
    std::copy_n(bits, n, m_replyBits.begin());

    DropLost();
    bool answersRead = false;
    if (!m_owed.empty()) {
        answersRead = m_owed.front().ticket == m_readTicket;
        m_owed.pop_front();
    }
    if (answersRead && m_readPending) {
        m_readPending = false;
        return Outcome::Painted;
    }
    m_spiError = !MicrocodeFrames::MatchesPattern(m_replyBits.data(), int(n));
    if (m_spiError)
        ++m_mismatches;
    return Outcome::Compared;
}

int MicrocodeReplyState::RepliesBeforeRead() const
{
    if (!m_readPending)
        return -1;
    for (std::size_t i = 0; i < m_owed.size(); ++i) {
        if (m_owed[i].ticket == m_readTicket)
            return int(i);
    }
    return -1;
}

std::uint16_t MicrocodeReplyState::ReplyValue() const
{
    std::uint16_t value = 0;
    for (int i = 0; i < 16; ++i)
        value |= std::uint16_t((m_replyBits[std::size_t(i)] ? 1u : 0u) << i);
    return value;
}

} // namespace microcode
