// Replies are matched to the frames that asked for them, oldest first, and forgotten in time.

#include "ReplyQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace regrows;
using namespace std::chrono_literals;

namespace {
struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    ReplyQueue::Clock fn()
    {
        return [this] { return now; };
    }
};
} // namespace

TEST(ReplyQueueTest, EachReplyAnswersTheOldestFrameStillWaiting)
{
    ReplyQueue queue;
    queue.Expect({}); // a write's echo
    queue.Expect({ReplyTag::PaintRow, 3, 0});
    const std::uint64_t failed = queue.Expect({ReplyTag::PaintRow, 4, 0});
    queue.Withdraw(failed); // that frame was never sent
    EXPECT_TRUE(queue.AwaitsShown());
    EXPECT_TRUE(queue.Awaits(ReplyTag::PaintRow));
    EXPECT_EQ(queue.Waiting(), 2u);

    auto first = queue.Take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action, ReplyTag::Ignore);
    auto second = queue.Take();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->action, ReplyTag::PaintRow);
    EXPECT_EQ(second->row, 3);
    // A reply nobody asked for answers nothing.
    EXPECT_FALSE(queue.Take());
    EXPECT_FALSE(queue.AwaitsShown());
}

TEST(ReplyQueueTest, AnExpectationThatWaitedTooLongIsForgotten)
{
    FakeClock clock;
    ReplyQueue queue(1000ms);
    queue.SetClock(clock.fn());
    queue.Expect({ReplyTag::PaintRow, 1, 0}); // its reply is lost
    clock.now += 1001ms;
    queue.Expect({ReplyTag::PaintRow, 2, 0});
    clock.now += 5ms;
    auto tag = queue.Take();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->row, 2);

    // Exactly at the time-out it still counts.
    queue.Expect({ReplyTag::PaintRow, 7, 0});
    clock.now += 1000ms;
    ASSERT_TRUE(queue.Take());

    queue.Expect({});
    queue.Clear();
    EXPECT_EQ(queue.Waiting(), 0u);
}

TEST(ReplyQueueTest, WorkerThreadsMayExpectWhileTheInterfaceThreadTakes)
{
    ReplyQueue queue(60s);
    constexpr int kPerThread = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Expect({ReplyTag::PaintRow, t, i});
        });
    int taken = 0;
    while (taken < 4 * kPerThread) {
        if (queue.Take())
            ++taken;
    }
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(queue.Waiting(), 0u);
}
