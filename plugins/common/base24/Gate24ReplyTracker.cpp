#include "Gate24ReplyTracker.h"

void Gate24ReplyTracker::Expire()
{
    const auto now = m_now();
    while (!m_unanswered.empty() && now - m_unanswered.front().frame.sentAt > kReplyTimeout)
        m_unanswered.pop_front();
}

void Gate24ReplyTracker::Sent(Frame frame)
{
    Expire();
    frame.serial = ++m_serial;
    frame.sentAt = m_now();
    m_unanswered.push_back({frame, m_last});
    m_last = frame;
}

Gate24ReplyTracker::Match Gate24ReplyTracker::Reply()
{
    Expire();
    if (m_unanswered.empty())
        return {};
    Entry entry = m_unanswered.front();
    m_unanswered.pop_front();
    Match match;
    match.frame = entry.frame;
    match.answered = entry.before;
    match.latest = m_last && m_last->serial == entry.frame.serial;
    return match;
}

void Gate24ReplyTracker::Reset()
{
    m_unanswered.clear();
    m_last.reset();
    m_serial = 0;
    m_now = [] { return std::chrono::steady_clock::now(); };
}
