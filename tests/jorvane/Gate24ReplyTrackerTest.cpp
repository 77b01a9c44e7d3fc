// Which frame a reply belongs to, and which frame the chip answered in it.

#include "Gate24ReplyTracker.h"

#include <gtest/gtest.h>

namespace {
using Frame = Gate24ReplyTracker::Frame;

Frame frame(std::uint64_t owner, std::uint32_t word, int readSlot = -1)
{
    Frame f;
    f.owner = owner;
    f.word = word;
    f.readSlot = readSlot;
    return f;
}

struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    Gate24ReplyTracker::Clock Fn()
    {
        return [this] { return now; };
    }
};
} // namespace

TEST(Gate24ReplyTracker, EachReplyBelongsToTheOldestFrameAndAnswersTheOneBefore)
{
    Gate24ReplyTracker tracker;
    tracker.Sent(frame(1, 0xA1));
    tracker.Sent(frame(1, 0xB2, 0));
    tracker.Sent(frame(2, 0xC3));

    auto m = tracker.Reply();
    ASSERT_TRUE(m.frame);
    EXPECT_EQ(m.frame->word, 0xA1u);
    EXPECT_FALSE(m.answered) << "nothing was sent before the first frame";
    EXPECT_FALSE(m.latest);

    m = tracker.Reply();
    EXPECT_EQ(m.frame->word, 0xB2u);
    EXPECT_EQ(m.frame->readSlot, 0);
    ASSERT_TRUE(m.answered);
    EXPECT_EQ(m.answered->word, 0xA1u);
    EXPECT_FALSE(m.latest);

    m = tracker.Reply();
    EXPECT_EQ(m.frame->word, 0xC3u);
    EXPECT_EQ(m.frame->owner, 2u);
    EXPECT_EQ(m.answered->word, 0xB2u);
    EXPECT_TRUE(m.latest);

    // A reply nobody waits for belongs to nothing.
    m = tracker.Reply();
    EXPECT_FALSE(m.frame);
    EXPECT_FALSE(m.answered);

    // The chip keeps what it last saw: a frame sent much later still carries its answer.
    tracker.Sent(frame(1, 0xD4));
    m = tracker.Reply();
    EXPECT_EQ(m.answered->word, 0xC3u);
    EXPECT_GT(m.frame->serial, m.answered->serial);
}

TEST(Gate24ReplyTracker, FramesUnansweredPastTheTimeOutAreForgotten)
{
    FakeClock clock;
    Gate24ReplyTracker tracker;
    tracker.SetClock(clock.Fn());
    tracker.Sent(frame(1, 0x11)); // its reply gets lost
    clock.now += std::chrono::milliseconds(600);
    tracker.Sent(frame(1, 0x22));
    clock.now += std::chrono::milliseconds(500);
    // 0x11 is 1100 ms old, 0x22 only 500 ms: the reply is 0x22's.
    auto m = tracker.Reply();
    ASSERT_TRUE(m.frame);
    EXPECT_EQ(m.frame->word, 0x22u);
    EXPECT_TRUE(m.latest);

    // Forgotten when the next frame goes out, too.
    tracker.Sent(frame(1, 0x33));
    clock.now += std::chrono::milliseconds(1001);
    tracker.Sent(frame(1, 0x44));
    m = tracker.Reply();
    EXPECT_EQ(m.frame->word, 0x44u);
    EXPECT_EQ(m.answered->word, 0x33u) << "the chip did see the frame whose reply was lost";
    EXPECT_FALSE(tracker.Reply().frame);
}
