#include "Gate24ReplyTracker.h"

void Gate24ReplyTracker::Sent(Frame frame)
{
    m_unanswered.Expire();
    frame.serial = ++m_serial;
    m_unanswered.Expect({frame, m_last});
    m_last = frame;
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
    m_unanswered.Discard();
    m_unanswered.SetClock(nullptr);
    m_last.reset();
    m_serial = 0;
}
