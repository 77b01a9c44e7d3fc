// Replies are matched to the frames that asked for them, by each frame's number on the wire,
// and forgotten in time.

#include "FakeClock.h"
#include "FakeWire.h"
#include "ReplyQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace regrows;
using namespace std::chrono_literals;

namespace {
// The frame goes out: its word gets a number.
std::uint64_t Send(ReplyQueue& queue, ReplyTag tag)
{
    queue.Expect(tag);
    return FakeWire::Send();
}

// The reply to the oldest word not answered yet, as the view shown takes it.
std::optional<ReplyTag> TakeReply(ReplyQueue& queue)
{
    std::optional<ReplyTag> tag;
    FakeWire::Reply(nullptr, 0, [&] { tag = queue.Take(); });
    return tag;
}
} // namespace

TEST(ReplyQueueTest, EachReplyAnswersTheOldestFrameStillWaiting)
{
    ReplyQueue queue;
    Send(queue, {}); // a write's echo
    Send(queue, {ReplyTag::PaintRow, 3, 0});
    const std::uint64_t failed = queue.Expect({ReplyTag::PaintRow, 4, 0});
    queue.Withdraw(failed); // that frame was never sent
    EXPECT_TRUE(queue.AwaitsShown());
    EXPECT_TRUE(queue.Awaits(ReplyTag::PaintRow));
    EXPECT_EQ(queue.Waiting(), 2u);

    auto first = TakeReply(queue);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action, ReplyTag::Ignore);
    auto second = TakeReply(queue);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->action, ReplyTag::PaintRow);
    EXPECT_EQ(second->row, 3);
    // A reply nobody asked for answers nothing.
    EXPECT_FALSE(TakeReply(queue));
    EXPECT_FALSE(queue.AwaitsShown());
}

TEST(ReplyQueueTest, AnExpectationThatWaitedTooLongIsForgotten)
{
    FakeClock clock;
    ReplyQueue queue(1000ms);
    queue.SetClock(clock.Fn());
    Send(queue, {ReplyTag::PaintRow, 1, 0}); // its reply never comes
    clock.now += 1001ms;
    EXPECT_FALSE(queue.Awaits(ReplyTag::PaintRow));
    FakeWire::Drop();
    Send(queue, {ReplyTag::PaintRow, 2, 0});
    clock.now += 5ms;
    auto tag = TakeReply(queue);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->row, 2);

    // Exactly at the time-out it still counts.
    Send(queue, {ReplyTag::PaintRow, 7, 0});
    clock.now += 1000ms;
    ASSERT_TRUE(TakeReply(queue));

    Send(queue, {});
    queue.Clear();
    EXPECT_EQ(queue.Waiting(), 0u);
}

TEST(ReplyQueueTest, WorkerThreadsMayExpectWhileTheInterfaceThreadTakes)
{
    ReplyQueue queue(60s);
    constexpr int kPerThread = 500;
    std::vector<std::thread> senders;
    std::atomic<int> done{0};
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&queue, &done, t] {
            for (int i = 0; i < kPerThread; ++i)
                Send(queue, {ReplyTag::PaintRow, t, i});
            ++done;
        });
    // Each thread's frames are answered in the order that thread sent them. Taken while the
    // threads send, then until nothing is left: a frame never answered shows as one too few.
    std::vector<int> next(4, 0);
    int taken = 0;
    for (;;) {
        const bool allSent = done == 4;
        if (const auto tag = TakeReply(queue)) {
            EXPECT_EQ(tag->arg, next[std::size_t(tag->row)]++);
            ++taken;
        } else if (allSent) {
            break;
        }
    }
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(taken, 4 * kPerThread);
    EXPECT_EQ(queue.Waiting(), 0u);
}
