#include "Gate24ReplyTracker.h"

#include <utility>

std::uint64_t Gate24ReplyTracker::Sending(Frame frame)
{
    m_unanswered.Expire();
    frame.serial = ++m_serial;
    const std::uint64_t ticket = m_unanswered.Expect({frame, m_last});
    m_beforeLast = std::exchange(m_last, frame);
    return ticket;
}

void Gate24ReplyTracker::Unsent(std::uint64_t ticket)
{
    if (m_unanswered.Withdraw(ticket))
        m_last = m_beforeLast;
}

Gate24ReplyTracker::Match Gate24ReplyTracker::Reply()
{
    std::optional<Entry> entry = m_unanswered.Take();
    if (!entry)
        return {};
    Match match;
    match.frame = entry->frame;
    match.answered = entry->before;
    match.latest = m_last && m_last->serial == entry->frame.serial;
    return match;
}

void Gate24ReplyTracker::Reset()
{
    m_unanswered.Clear();
    m_unanswered.SetClock(nullptr);
    m_last.reset();
    m_beforeLast.reset();
    m_serial = 0;
}
