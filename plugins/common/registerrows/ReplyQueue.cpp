#include "ReplyQueue.h"

#include <algorithm>

namespace regrows {

ReplyQueue::ReplyQueue(std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_now([] { return std::chrono::steady_clock::now(); })
{
}

std::uint64_t ReplyQueue::Expect(ReplyTag tag)
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t id = m_nextId++;
    m_entries.push_back({id, tag, m_now()});
    return id;
}

void ReplyQueue::Withdraw(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

void ReplyQueue::DropExpired() const
{
    const auto now = m_now();
    while (!m_entries.empty() && now - m_entries.front().at > m_timeout)
        m_entries.pop_front();
}

std::optional<ReplyTag> ReplyQueue::Take()
{
    std::lock_guard lock(m_mutex);
    DropExpired();
    if (m_entries.empty())
        return std::nullopt;
    const ReplyTag tag = m_entries.front().tag;
    m_entries.pop_front();
    return tag;
}

void ReplyQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::size_t ReplyQueue::Waiting() const
{
    std::lock_guard lock(m_mutex);
    DropExpired();
    return m_entries.size();
}

bool ReplyQueue::Awaits(int action) const
{
    std::lock_guard lock(m_mutex);
    DropExpired();
    return std::any_of(m_entries.begin(), m_entries.end(), [action](const Entry& e) { return e.tag.action == action; });
}

bool ReplyQueue::AwaitsShown() const
{
    std::lock_guard lock(m_mutex);
    DropExpired();
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.tag.action != ReplyTag::Ignore; });
}

void ReplyQueue::SetClock(Clock now)
{
    std::lock_guard lock(m_mutex);
    m_now = std::move(now);
}

void ReplyQueue::SetTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(m_mutex);
    m_timeout = timeout;
}

} // namespace regrows
