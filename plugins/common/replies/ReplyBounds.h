#pragma once

#include <chrono>

namespace replies {

// How long each kind of sender waits for the reply to one of its frames once the frame has gone
// out; the transport gives the word up at the same bound, and then writes nothing else for half
// of it more, so that a late reply is never taken for a later frame's. Named together so that
// what a lost reply costs is known in one place: its bound, then half of it.
struct ReplyBounds
{
    // A view's frame: a Read or Write of a register view, a 24-bit frame, a microcode frame, a
    // poll.
    static constexpr std::chrono::milliseconds kViewFrame{1000};
    // A step of a sequence, of every device.
    static constexpr std::chrono::milliseconds kSequenceStep{1000};
    // A frame of a data RAM or code RAM read, and what a download waits for its last replies
    // (the view's panel may set another).
    static constexpr std::chrono::milliseconds kRamFrame{1000};
};

} // namespace replies
