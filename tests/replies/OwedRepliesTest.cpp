// What the shared queue of owed replies adds to plain matching (tests/registerrows covers
// order, withdrawal, the time-out and threads): ages counted from the send, expired entries
// reported, positions and ids.

#include "OwedReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Queue = replies::OwedReplies<std::string>;

namespace {
struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    replies::Clock Fn()
    {
        return [this] { return now; };
    }
};
} // namespace

TEST(OwedReplies, AnEntryAgesFromItsSendAndEveryExpiredOneIsReported)
{
    FakeClock clock;
    Queue queue;
    queue.SetClock(clock.Fn());
    std::vector<std::pair<Queue::Id, std::string>> expired;
    queue.SetExpiredHandler([&](Queue::Id id, const std::string& tag) { expired.emplace_back(id, tag); });

    const Queue::Id slow = queue.Expect("slow send"); // the host took 900 ms to send it
    clock.now += 900ms;
    queue.MarkSent(slow);
    const Queue::Id lost = queue.Expect("lost");
    EXPECT_NE(slow, 0u);
    EXPECT_NE(slow, lost);
    clock.now += 200ms; // 1100 ms after Expect, 200 ms after the send
    Queue::Id taken = 0;
    EXPECT_EQ(queue.Take(&taken), std::optional<std::string>("slow send"));
    EXPECT_EQ(taken, slow);
    EXPECT_TRUE(expired.empty());

    const Queue::Id next = queue.Expect("next");
    EXPECT_EQ(queue.Position(next), std::optional<std::size_t>(1));
    clock.now += 1000ms; // "lost" is now 1200 ms old, "next" exactly at the time-out
    EXPECT_EQ(queue.Position(next), std::optional<std::size_t>(0));
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0], std::make_pair(lost, std::string("lost")));
    EXPECT_FALSE(queue.Position(lost));
    EXPECT_FALSE(queue.Withdraw(lost)) << "an expired entry is owed no more";
    EXPECT_EQ(queue.Waiting(), 1u);
}

TEST(OwedReplies, ClearingTellsHowManyWereOwedAndReportsNoneAsExpired)
{
    FakeClock clock;
    Queue queue(50ms);
    queue.SetClock(clock.Fn());
    int expired = 0;
    queue.SetExpiredHandler([&](Queue::Id, const std::string&) { ++expired; });
    queue.Expect("a");
    queue.Expect("b");
    clock.now += 100ms;
    EXPECT_EQ(queue.Clear(), 2u);
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(queue.Take());

    // Back on the steady clock, a fresh entry is live.
    queue.SetClock(nullptr);
    queue.Expect("c");
    EXPECT_TRUE(queue.Any([](const std::string& tag) { return tag == "c"; }));
    EXPECT_FALSE(queue.Any([](const std::string& tag) { return tag == "a"; }));
}
