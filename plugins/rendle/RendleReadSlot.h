#pragma once

#include <chrono>

// The one register read the Rendle view has going. The chip answers a frame during the next
// frame, so the answer to a read frame comes back in the reply to whatever frame follows it:
// a frame the view sends anyway, or else the read word once more, sent when the read frame's
// own reply is back. Frames are known by the tag each was sent with (the small base hands the
// tag back with its reply). Every Read starts the slot afresh, so a newer read supersedes an
// older one; replies to frames of a superseded read are not painted. Interface thread only.
class RendleReadSlot
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // A read whose replies have not come by then is given up (they were lost).
    static constexpr std::chrono::milliseconds kTimeout{1000};

    enum class Next { Nothing, SendFollowUp, Paint };

    void Start(int reg, TimePoint now);
    // A frame is going out with `tag`: the read frame itself, or any other frame.
    void FrameSent(int tag, bool readFrame);
    // The frame with `tag` was not sent: a read it belonged to cannot be answered.
    void FrameFailed(int tag);
    // The reply to the frame with `tag` is in: what to do about the read.
    Next Reply(int tag);
    void Reset() { *this = RendleReadSlot(); }

    bool Active() const { return m_reg >= 0; }
    // A read is going and has not waited too long.
    bool Busy(TimePoint now) const { return Active() && now - m_started < kTimeout; }
    int Register() const { return m_reg; }

private:
    int m_reg = -1;
    int m_readFrame = -1;   // the read word's frame
    int m_answerFrame = -1; // the frame whose reply carries the answer
    TimePoint m_started{};
};
