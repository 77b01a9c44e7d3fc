/*
 * A queue of owed words, oldest first: Sent appends one and Unsend drops the newest.
 */
#include "ReplyLedger.h"

void ReplyLedger::Sent(int tag, Clock::time_point now)
{
    m_owed.push_back({tag, now});
}

void ReplyLedger::Unsend()
{
    if (!m_owed.empty())
        m_owed.pop_back();
}

int ReplyLedger::Answered(Clock::time_point now)
{
    // Words older than the lifetime are dropped before matching, so a lost reply stops shifting
    // the match.
    while (!m_owed.empty() && now - m_owed.front().sent > m_lifetime)
        m_owed.pop_front();
    if (m_owed.empty())
        return kNone;
    const int tag = m_owed.front().tag;
    m_owed.pop_front();
    return tag;
}
