// Which frame a reply belongs to, and which frame the chip answered in it.

#include "FakeClock.h"
#include "FakeWire.h"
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

// The frame goes out and gets its number on the wire.
std::uint64_t Send(Gate24ReplyTracker& tracker, const Frame& f)
{
    std::uint64_t number = 0;
    tracker.Send(f, [&] { return (number = FakeWire::Send()) != 0; });
    return number;
}

// The reply to word `number` (0: to no word) as the view shown sees it.
Gate24ReplyTracker::Match ReplyTo(Gate24ReplyTracker& tracker, std::uint64_t number)
{
    const std::uint8_t bits[24] = {};
    Gate24ReplyTracker::Match match;
    FakeWire::ReplyTo(number, bits, 24, [&] { match = tracker.Reply(); });
    return match;
}
} // namespace

TEST(Gate24ReplyTracker, EachReplyBelongsToItsFrameAndAnswersTheOneBefore)
{
    Gate24ReplyTracker tracker;
    const auto a1 = Send(tracker, frame(1, 0xA1));
    const auto b2 = Send(tracker, frame(1, 0xB2, 0));
    const auto c3 = Send(tracker, frame(2, 0xC3));

    auto m = ReplyTo(tracker, a1);
    ASSERT_TRUE(m.frame);
    EXPECT_EQ(m.frame->word, 0xA1u);
    EXPECT_FALSE(m.answered) << "nothing was sent before the first frame";
    EXPECT_FALSE(m.latest);

    m = ReplyTo(tracker, b2);
    EXPECT_EQ(m.frame->word, 0xB2u);
    EXPECT_EQ(m.frame->readSlot, 0);
    ASSERT_TRUE(m.answered);
    EXPECT_EQ(m.answered->word, 0xA1u);
    EXPECT_FALSE(m.latest);

    m = ReplyTo(tracker, c3);
    EXPECT_EQ(m.frame->word, 0xC3u);
    EXPECT_EQ(m.frame->owner, 2u);
    EXPECT_EQ(m.answered->word, 0xB2u);
    EXPECT_TRUE(m.latest);

    // A reply to no frame of the plug-in belongs to nothing.
    m = ReplyTo(tracker, 0);
    EXPECT_FALSE(m.frame);
    EXPECT_FALSE(m.answered);

    // The chip keeps what it last saw: a frame sent much later still carries its answer. A
    // frame that could not be sent was never seen by the chip.
    EXPECT_FALSE(tracker.Send(frame(1, 0xEE), [] { return FakeWire::Send(false) != 0; }));
    m = ReplyTo(tracker, Send(tracker, frame(1, 0xD4)));
    EXPECT_EQ(m.answered->word, 0xC3u);
    EXPECT_GT(m.frame->serial, m.answered->serial);
}

TEST(Gate24ReplyTracker, ALostReplyTakesOnlyItsOwnFrame)
{
    FakeClock clock;
    Gate24ReplyTracker tracker;
    tracker.SetClock(clock.Fn());
    Send(tracker, frame(1, 0x11)); // its reply gets lost
    const auto second = Send(tracker, frame(1, 0x22));
    auto m = ReplyTo(tracker, second);
    ASSERT_TRUE(m.frame);
    EXPECT_EQ(m.frame->word, 0x22u);
    EXPECT_EQ(m.answered->word, 0x11u) << "the chip did see the frame whose reply was lost";
    EXPECT_TRUE(m.latest);

    // A frame whose reply never comes is forgotten after the time-out.
    Send(tracker, frame(1, 0x33));
    clock.now += std::chrono::milliseconds(1001);
    const auto fourth = Send(tracker, frame(1, 0x44));
    m = ReplyTo(tracker, fourth);
    EXPECT_EQ(m.frame->word, 0x44u);
    EXPECT_FALSE(ReplyTo(tracker, fourth).frame) << "answered once";
}
