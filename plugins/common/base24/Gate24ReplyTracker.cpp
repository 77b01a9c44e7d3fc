/*
 * Reply takes the entry its reply is owed to and reports that frame, the one sent before it and
 * whether it is the latest.
 */
#include "Gate24ReplyTracker.h"

#include <utility>

Gate24ReplyTracker::Match Gate24ReplyTracker::Reply()
{
    std::optional<Entry> entry = m_awaited.Take();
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
    m_awaited.Clear();
    // Drops any clock set with SetClock.
    m_awaited.SetClock(nullptr);
    m_last.reset();
    m_serial = 0;
}
