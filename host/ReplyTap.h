#pragma once

#include <cstdint>

// Told of every SPI reply as it arrives, on the reader thread, in the order they come. A log
// that keeps the order of the wire takes its lines here, as it takes the words from the writer's
// tap (WordTap). Its calls must only note the reply.
class ReplyTap
{
public:
    // Whether replies are wanted now: asked before the reply is unpacked for it, so it must cost
    // next to nothing (an atomic flag, no lock).
    virtual bool WantsReplies() const = 0;
    // `number`: the word it answers (0: none proven); `mark`: the newest word written when it
    // arrived; its bits and their count.
    virtual void Replied(std::uint64_t number, std::uint64_t mark, const std::uint8_t* bits, int count) = 0;

protected:
    ~ReplyTap() = default;
};
