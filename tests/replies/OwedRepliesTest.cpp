// What the shared queue of owed replies adds to plain matching (tests/registerrows covers
// order, withdrawal, the time-out and threads): ages counted from the send, expired entries
// reported, positions and ids; and the line that the queues of several senders share.

#include "OwedReplies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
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

// Several senders on one line: the frames of a plug-in's views and runners, answered in one order.
namespace {
using Line = replies::ReplyLine;
const std::uint8_t kBits[3] = {1, 0, 1};

struct Handed
{
    std::vector<std::string> tags;
    Queue::Receiver Fn()
    {
        return [this](const std::string& tag, const std::uint8_t* bits, std::size_t count) {
            EXPECT_EQ(bits, kBits);
            EXPECT_EQ(count, 3u);
            tags.push_back(tag);
        };
    }
};
} // namespace

TEST(ReplyLine, EachReplyGoesToTheSenderOfTheOldestFrame)
{
    Line line;
    Queue a(line), b(line);
    Handed toA;
    a.SetReceiver(toA.Fn());
    a.Expect("a1");
    const Queue::Id b1 = b.Expect("b1");
    a.Expect("a2");
    EXPECT_EQ(b.Position(b1), std::optional<std::size_t>(1)) << "a1's reply comes first";

    // Every reply reaches b's view; a still waits and is handed its own.
    Queue::Reply r = b.Receive(kBits, 3);
    EXPECT_EQ(r.owner, Queue::Owner::Other);
    EXPECT_FALSE(r.tag);
    EXPECT_EQ(toA.tags, std::vector<std::string>{"a1"});
    r = b.Receive(kBits, 3);
    EXPECT_EQ(r.owner, Queue::Owner::Mine);
    EXPECT_EQ(r.tag, std::optional<std::string>("b1"));
    EXPECT_EQ(r.id, b1);
    EXPECT_FALSE(b.Take()) << "a2's reply is not b's";
    EXPECT_EQ(toA.tags, (std::vector<std::string>{"a1"})) << "nothing is handed over without the reply's bits";
    EXPECT_EQ(a.Waiting(), 0u);
    EXPECT_EQ(b.Receive(kBits, 3).owner, Queue::Owner::Nobody);
}

TEST(ReplyLine, AForgottenOrWithdrawnFrameIsNobodysAndShiftsNothing)
{
    FakeClock clock;
    Line line;
    Queue hidden(line), shown(line);
    hidden.SetClock(clock.Fn());
    Handed toHidden;
    hidden.SetReceiver(toHidden.Fn());
    int expired = 0;
    hidden.SetExpiredHandler([&](Queue::Id, const std::string&) { ++expired; });

    // Hidden with a frame out: its reply still comes first and is painted by no one.
    hidden.Expect("write");
    EXPECT_EQ(hidden.Clear(), 1u);
    shown.Expect("read");
    EXPECT_EQ(shown.Receive(kBits, 3).owner, Queue::Owner::Other);
    EXPECT_EQ(shown.Take(), std::optional<std::string>("read"));
    EXPECT_TRUE(toHidden.tags.empty());

    // A forgotten frame is given up after its sender's time-out, reported to no one.
    hidden.Expect("lost");
    hidden.Clear();
    clock.now += Queue::kDefaultTimeout + 1ms;
    shown.Expect("read");
    EXPECT_EQ(shown.Take(), std::optional<std::string>("read"));

    // A forgotten frame that was not sent after all leaves the line.
    const Queue::Id failed = hidden.Expect("failed");
    hidden.Clear();
    EXPECT_FALSE(hidden.Withdraw(failed));
    shown.Expect("read");
    EXPECT_EQ(shown.Take(), std::optional<std::string>("read"));
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(line.Size(), 0u);
}

TEST(ReplyLine, EachSenderAgesItsFramesByItsOwnTimeOut)
{
    FakeClock clock;
    Line line;
    Queue slow(line, 2000ms), quick(line, 50ms);
    slow.SetClock(clock.Fn());
    quick.SetClock(clock.Fn());
    std::vector<std::string> expired;
    quick.SetExpiredHandler([&](Queue::Id, const std::string& tag) { expired.push_back(tag); });
    slow.Expect("s1");
    quick.Expect("q");
    slow.Expect("s2");
    clock.now += 100ms;
    // The quick sender's frame is given up though an older one still waits.
    EXPECT_EQ(line.Size(), 2u);
    EXPECT_EQ(expired, std::vector<std::string>{"q"});
    EXPECT_EQ(quick.Waiting(), 0u);
    EXPECT_EQ(slow.Take(), std::optional<std::string>("s1"));
    EXPECT_EQ(slow.Take(), std::optional<std::string>("s2"));
}

TEST(ReplyLine, ASenderThatGoesOrStartsAfreshLeavesNoFrameBehind)
{
    Line line;
    Queue stays(line);
    {
        Queue gone(line);
        gone.Expect("gone");
        gone.Clear();
        gone.Expect("gone too");
    }
    Queue fresh(line);
    fresh.Expect("before the fresh start");
    fresh.Discard();
    stays.Expect("read");
    EXPECT_EQ(line.Size(), 1u);
    EXPECT_EQ(stays.Take(), std::optional<std::string>("read"));
}

TEST(ReplyLine, SendersOnSeveralThreadsShareTheLine)
{
    constexpr int kFrames = 500;
    Line line;
    Queue view(line), runner(line);
    std::atomic<int> handed{0};
    runner.SetReceiver([&](const std::string&, const std::uint8_t*, std::size_t) { ++handed; });
    // A runner sends from its worker while the view sends and takes every reply.
    std::thread worker([&] {
        for (int i = 0; i < kFrames; ++i) {
            runner.Expect("step");
            runner.Waiting();
        }
    });
    int mine = 0;
    const auto take = [&] {
        const Queue::Reply r = view.Receive(kBits, 3);
        mine += r.owner == Queue::Owner::Mine ? 1 : 0;
        return r.owner != Queue::Owner::Nobody;
    };
    for (int i = 0; i < kFrames; ++i) {
        view.Expect("read");
        take();
    }
    worker.join();
    while (take()) {
    }
    EXPECT_EQ(mine, kFrames);
    EXPECT_EQ(handed.load(), kFrames);
    EXPECT_EQ(line.Size(), 0u);
}
