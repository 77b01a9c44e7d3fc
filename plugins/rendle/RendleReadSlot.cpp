/*
 * Tracks the two frame tags of one read: the first read frame sent after Start, and the next frame
 * of any kind after it. Reply asks for a follow-up while only the read frame has gone out, and for
 * painting once the answer frame's reply arrives.
 */
#include "RendleReadSlot.h"

void RendleReadSlot::Start(int reg, TimePoint now)
{
    Reset();
    m_reg = reg;
    m_started = now;
}

void RendleReadSlot::FrameSent(int tag, bool readFrame)
{
    if (!Active())
        return;
    if (readFrame && m_readFrame < 0)
        m_readFrame = tag;
    else if (m_readFrame >= 0 && m_answerFrame < 0)
        m_answerFrame = tag;
}

void RendleReadSlot::FrameFailed(int tag)
{
    if (Active() && (tag == m_readFrame || tag == m_answerFrame))
        Reset();
}

RendleReadSlot::Next RendleReadSlot::Reply(int tag)
{
    if (!Active() || tag < 0)
        return Next::Nothing;
    if (tag == m_readFrame)
        return m_answerFrame < 0 ? Next::SendFollowUp : Next::Nothing;
    if (tag == m_answerFrame)
        return Next::Paint;
    return Next::Nothing;
}
