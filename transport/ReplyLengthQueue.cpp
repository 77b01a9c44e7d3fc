#include "ReplyLengthQueue.h"

#include <algorithm>

ReplyLengthQueue::ReplyLengthQueue(Clock now, std::uint64_t lastNumber)
    : m_lastNumber(lastNumber), m_now(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

std::uint64_t ReplyLengthQueue::Push(std::uint32_t length, bool hostWord)
{
    std::lock_guard lock(m_lock);
    const std::uint64_t number = ++m_lastNumber;
    m_owed.push_back({number, length, hostWord, m_now(), std::nullopt});
    while (m_owed.size() > kMaxOwed)
        m_owed.pop_front();
    return number;
}

std::deque<ReplyLengthQueue::Owed>::iterator ReplyLengthQueue::Find(std::uint64_t number)
{
    return std::find_if(m_owed.begin(), m_owed.end(), [&](const Owed& o) { return o.number == number; });
}

bool ReplyLengthQueue::Answerable(const Owed& owed, std::uint64_t mark)
{
    return mark == 0 || owed.number <= mark;
}

void ReplyLengthQueue::Written(std::uint64_t number)
{
    std::lock_guard lock(m_lock);
    if (const auto it = Find(number); it != m_owed.end())
        it->written = m_now();
}

void ReplyLengthQueue::Withdraw(std::uint64_t number)
{
    std::lock_guard lock(m_lock);
    if (const auto it = Find(number); it != m_owed.end())
        m_owed.erase(it);
}

std::uint64_t ReplyLengthQueue::LastPushed() const
{
    std::lock_guard lock(m_lock);
    return m_lastNumber;
}

std::uint64_t ReplyLengthQueue::ExpandMark(std::uint32_t mark) const
{
    if (mark == 0)
        return 0;
    std::lock_guard lock(m_lock);
    // The newest number whose low 32 bits are the mark, no newer than the last one given out.
    return m_lastNumber - std::uint32_t(std::uint32_t(m_lastNumber) - mark);
}

std::optional<std::uint32_t> ReplyLengthQueue::Next() const
{
    std::lock_guard lock(m_lock);
    if (m_owed.empty())
        return std::nullopt;
    return m_owed.front().length;
}

bool ReplyLengthQueue::FrontLost(std::uint64_t mark) const
{
    if (m_owed.size() < 2)
        return false;
    const Owed& oldest = m_owed[0];
    const Owed& next = m_owed[1];
    // The reply came after the next word went out (else it cannot be the next word's), and the
    // oldest word had been out longer than a reply takes when the next one followed it.
    return Answerable(next, mark) && oldest.written && next.pushed - *oldest.written > kReplyLatency;
}

std::optional<ReplyLengthQueue::Answer> ReplyLengthQueue::Take(std::uint32_t echoedLength, std::uint64_t mark)
{
    std::lock_guard lock(m_lock);
    while (FrontLost(mark))
        m_owed.pop_front();
    if (m_owed.empty() || !Answerable(m_owed.front(), mark))
        return std::nullopt;
    if (echoedLength != 0 && m_owed.front().length != echoedLength) {
        // The echo names a slightly newer word: the replies in between were lost.
        const std::size_t window = std::min(kResyncWindow, m_owed.size());
        for (std::size_t i = 1; i < window && Answerable(m_owed[i], mark); ++i) {
            if (m_owed[i].length == echoedLength) {
                m_owed.erase(m_owed.begin(), m_owed.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    const Owed answered = m_owed.front();
    m_owed.pop_front();
    return Answer{answered.number, answered.length, answered.hostWord};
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
