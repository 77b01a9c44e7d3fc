#include "ReplyLengthQueue.h"

#include <algorithm>

std::uint64_t ReplyLengthQueue::Push(std::uint32_t length, bool hostWord)
{
    std::lock_guard lock(m_lock);
    const std::uint64_t ticket = m_nextTicket++;
    m_owed.push_back({ticket, length, hostWord});
    while (m_owed.size() > kMaxOwed)
        m_owed.pop_front();
    return ticket;
}

void ReplyLengthQueue::Withdraw(std::uint64_t ticket)
{
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_owed.begin(), m_owed.end(), [&](const Owed& o) { return o.ticket == ticket; });
    if (it != m_owed.end())
        m_owed.erase(it);
}

std::optional<std::uint32_t> ReplyLengthQueue::Next() const
{
    std::lock_guard lock(m_lock);
    if (m_owed.empty())
        return std::nullopt;
    return m_owed.front().length;
}

std::optional<std::uint32_t> ReplyLengthQueue::Take(std::uint32_t echoedLength, bool* hostWord)
{
    std::lock_guard lock(m_lock);
    if (m_owed.empty())
        return std::nullopt;
    if (echoedLength != 0 && m_owed.front().length != echoedLength) {
        const std::size_t window = std::min(kResyncWindow, m_owed.size());
        for (std::size_t i = 1; i < window; ++i) {
            if (m_owed[i].length == echoedLength) {
                m_owed.erase(m_owed.begin(), m_owed.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    const Owed answered = m_owed.front();
    m_owed.pop_front();
    if (hostWord)
        *hostWord = answered.hostWord;
    return answered.length;
}

void ReplyLengthQueue::Clear()
{
    std::lock_guard lock(m_lock);
    m_owed.clear();
}

std::size_t ReplyLengthQueue::Size() const
{
    std::lock_guard lock(m_lock);
    return m_owed.size();
}
