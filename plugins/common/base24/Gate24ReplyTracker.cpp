#include "Gate24ReplyTracker.h"

#include <utility>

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
    m_serial = 0;
}
