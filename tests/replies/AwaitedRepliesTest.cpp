// The queue of replies a sender is owed on the program's one ledger of numbered words: ages
// counted from the send, expired entries reported, and, above all, every reply matched to the
// sender and entry whose word it answers by that word's number on the wire, whatever the order
// in which senders expected their frames, whatever view takes the reply, and whatever replies
// were lost. The transport's numbering is played by FakeWire.

#include "FakeClock.h"
#include "FakeWire.h"
#include "AwaitedReplies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Queue = replies::AwaitedReplies<std::string>;

namespace {
const std::uint8_t kBits[3] = {1, 0, 1};

// Expects a frame and sends it: the word gets its number.
std::uint64_t SendFrame(Queue& sender, const std::string& tag, Queue::Id* id = nullptr)
{
    const Queue::Id expected = sender.Expect(tag);
    if (id)
        *id = expected;
    return FakeWire::Send();
}

// The reply to word `number` handed to `view` (the view shown): what the view made of it.
Queue::Reply ReplyTo(std::uint64_t number, Queue& view)
{
    Queue::Reply reply;
    FakeWire::ReplyTo(number, kBits, 3, [&] { reply = view.Receive(); });
    return reply;
}

struct Handed
{
    std::vector<std::string> tags;
    std::vector<std::string> lost;
    std::vector<Queue::Loss> why; // of each lost, when the sender asks why
    // `askWhy`: the sender is told why each reply was lost.
    void To(Queue& sender, bool askWhy = false)
    {
        sender.SetReceiver([this](const std::string& tag, const std::uint8_t* bits, std::size_t count) {
            EXPECT_EQ(bits, kBits);
            EXPECT_EQ(count, 3u);
            tags.push_back(tag);
        });
        if (askWhy) {
            sender.SetLostReceiver([this](const std::string& tag, Queue::Loss loss) {
                lost.push_back(tag);
                why.push_back(loss);
            });
        } else {
            sender.SetLostReceiver([this](const std::string& tag) { lost.push_back(tag); });
        }
    }
};
} // namespace

TEST(AwaitedReplies, AnEntryAgesFromItsSendAndEveryExpiredOneIsReported)
{
    FakeClock clock;
    Queue queue;
    queue.SetClock(clock.Fn());
    std::vector<std::pair<Queue::Id, std::string>> expired;
    queue.SetExpiredHandler([&](Queue::Id id, const std::string& tag) { expired.emplace_back(id, tag); });

    Queue::Id slow = 0, lost = 0;
    const auto slowNumber = SendFrame(queue, "slow send", &slow); // the host took 900 ms to send it
    clock.now += 900ms;
    queue.MarkSent(slow);
    SendFrame(queue, "lost", &lost);
    EXPECT_NE(slow, 0u);
    EXPECT_NE(slow, lost);
    clock.now += 200ms; // 1100 ms after Expect, 200 ms after the send
    const Queue::Reply reply = ReplyTo(slowNumber, queue);
    EXPECT_EQ(reply.owner, Queue::Owner::Mine);
    EXPECT_EQ(reply.tag, std::optional<std::string>("slow send"));
    EXPECT_EQ(reply.id, slow);
    EXPECT_TRUE(expired.empty());

    SendFrame(queue, "next");
    clock.now += 1000ms; // "lost" is now 1200 ms old, "next" exactly at the time-out
    EXPECT_EQ(queue.Waiting(), 1u);
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0], std::make_pair(lost, std::string("lost")));
    EXPECT_FALSE(queue.Withdraw(lost)) << "an expired entry is owed no more";
}

TEST(AwaitedReplies, ClearingTellsHowManyWereOwedAndTheirRepliesAreNobodys)
{
    FakeClock clock;
    Queue queue(50ms);
    queue.SetClock(clock.Fn());
    int expired = 0;
    queue.SetExpiredHandler([&](Queue::Id, const std::string&) { ++expired; });
    const auto a = SendFrame(queue, "a");
    SendFrame(queue, "b");
    EXPECT_EQ(queue.Clear(), 2u);
    clock.now += 100ms;
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(ReplyTo(a, queue).owner, Queue::Owner::Other) << "a reply to a frame given up is no longer its own";

    // Back on the steady clock, a fresh entry is live.
    queue.SetClock(nullptr);
    queue.Expect("c");
    EXPECT_TRUE(queue.Any([](const std::string& tag) { return tag == "c"; }));
    EXPECT_FALSE(queue.Any([](const std::string& tag) { return tag == "a"; }));
}

TEST(WireLedger, EachReplyReachesTheSenderWhoseWordItAnswers)
{
    Queue a, b;
    Handed toA;
    toA.To(a);
    Queue::Id b1id = 0;
    const auto a1 = SendFrame(a, "a1");
    const auto b1 = SendFrame(b, "b1", &b1id);
    const auto a2 = SendFrame(a, "a2");

    // Every reply reaches b's view (the one shown); a is handed its own once b is done.
    Queue::Reply r = ReplyTo(a1, b);
    EXPECT_EQ(r.owner, Queue::Owner::Other);
    EXPECT_FALSE(r.tag);
    EXPECT_EQ(toA.tags, std::vector<std::string>{"a1"});
    r = ReplyTo(b1, b);
    EXPECT_EQ(r.owner, Queue::Owner::Mine);
    EXPECT_EQ(r.tag, std::optional<std::string>("b1"));
    EXPECT_EQ(r.id, b1id);
    // a's own view shown again takes its reply itself: nothing is handed over twice.
    EXPECT_EQ(ReplyTo(a2, a).tag, std::optional<std::string>("a2"));
    EXPECT_EQ(toA.tags, std::vector<std::string>{"a1"});
    EXPECT_EQ(a.Waiting() + b.Waiting(), 0u);
    EXPECT_TRUE(toA.lost.empty());

    // A reply that answers no numbered word, or one handed out outside a dispatch, is nobody's.
    SendFrame(b, "b2");
    EXPECT_EQ(ReplyTo(0, b).owner, Queue::Owner::Nobody);
    EXPECT_EQ(b.Receive().owner, Queue::Owner::Nobody);
    EXPECT_EQ(b.Waiting(), 1u);
}

TEST(WireLedger, ALostReplyCostsItsOwnFrameOnlyAndEndsItAtOnce)
{
    Queue view, runner;
    Handed toRunner, toView;
    toRunner.To(runner);
    toView.To(view, true);
    std::vector<std::string> expired;
    runner.SetExpiredHandler([&](Queue::Id, const std::string& tag) { expired.push_back(tag); });

    SendFrame(runner, "step 1"); // its reply is lost on the way
    const auto read1 = SendFrame(view, "read 1");
    const auto step2 = SendFrame(runner, "step 2");
    const auto read2 = SendFrame(view, "read 2");
    EXPECT_EQ(ReplyTo(read1, view).tag, std::optional<std::string>("read 1"));
    EXPECT_EQ(toRunner.lost, std::vector<std::string>{"step 1"}) << "passed by a later reply: over at once";
    EXPECT_EQ(expired, std::vector<std::string>{"step 1"});
    EXPECT_EQ(ReplyTo(step2, view).owner, Queue::Owner::Other);
    EXPECT_EQ(toRunner.tags, std::vector<std::string>{"step 2"});

    // A reply that came broken ends its own entry too, and nothing after it moves.
    const auto broken = SendFrame(view, "read 3");
    {
        WireLedger::Dispatch dispatch(read2);
        EXPECT_EQ(view.Receive().tag, std::optional<std::string>("read 2"));
        dispatch.Finish(kBits, 3);
    }
    {
        WireLedger::Dispatch dispatch(broken, false);
        EXPECT_EQ(view.Receive().owner, Queue::Owner::Other);
    }
    EXPECT_EQ(toView.lost, std::vector<std::string>{"read 3"});
    const auto read4 = SendFrame(view, "read 4");
    EXPECT_EQ(ReplyTo(read4, view).tag, std::optional<std::string>("read 4"));
    EXPECT_TRUE(toView.tags.empty());
    EXPECT_EQ(view.Waiting() + runner.Waiting(), 0u);

    // A sender that asks is told whether a reply came broken (the dongle answered) or did not
    // come at all; one that does not ask hears of both alike.
    SendFrame(view, "read 5"); // passed by a later reply
    const auto step3 = SendFrame(runner, "step 3");
    const auto read6 = SendFrame(view, "read 6");
    const auto step4 = SendFrame(runner, "step 4");
    FakeWire::ReplyTo(step3, kBits, 3, {}, false);
    FakeWire::ReplyTo(read6, kBits, 3, {}, false);
    FakeWire::ReplyTo(step4, kBits, 3);
    EXPECT_EQ(toView.lost, (std::vector<std::string>{"read 3", "read 5", "read 6"}));
    EXPECT_EQ(toView.why, (std::vector<Queue::Loss>{Queue::Loss::Broken, Queue::Loss::Missing, Queue::Loss::Broken}));
    EXPECT_EQ(toRunner.lost, (std::vector<std::string>{"step 1", "step 3"}));
    EXPECT_EQ(toRunner.tags, (std::vector<std::string>{"step 2", "step 4"}));
    EXPECT_EQ(expired, (std::vector<std::string>{"step 1", "step 3"})) << "told of every lost entry, broken or not";
}

TEST(WireLedger, OnlyTheWordTheSenderHandsTheHostNextIsItsOwn)
{
    Queue view;
    // A frame that was never handed over (no host) is withdrawn: its claim goes with it.
    const Queue::Id unsent = view.Expect("unsent");
    EXPECT_TRUE(view.Withdraw(unsent));
    EXPECT_FALSE(WireLedger::TakeClaim());

    // The host takes the claim as the send starts: a word that a handler sends meanwhile (the
    // word-sent notice runs before the write) is not the one expected, whatever its number.
    view.Expect("read");
    const WireLedger::Claim claim = WireLedger::TakeClaim();
    ASSERT_TRUE(claim);
    const auto nested = FakeWire::Send(); // sent by a handler, claimed by nobody
    const std::uint64_t number = nested + 1;
    WireLedger::Instance().Bind(claim, number);
    EXPECT_EQ(ReplyTo(nested, view).owner, Queue::Owner::Other);
    EXPECT_EQ(ReplyTo(number, view).tag, std::optional<std::string>("read"));

    // A claim of a sender that has gone binds nothing, also to a new sender at its place.
    WireLedger::Claim stale;
    {
        Queue gone;
        gone.Expect("gone");
        stale = WireLedger::TakeClaim();
    }
    Queue fresh;
    fresh.Expect("fresh");
    WireLedger::TakeClaim();
    WireLedger::Instance().Bind(stale, number + 1);
    EXPECT_EQ(ReplyTo(number + 1, fresh).owner, Queue::Owner::Other);
    EXPECT_EQ(fresh.Waiting(), 1u);
}

TEST(WireLedger, ASenderThatGoesLeavesNothingBehind)
{
    const std::size_t before = WireLedger::Instance().Size();
    std::uint64_t number;
    {
        Queue gone;
        SendFrame(gone, "gone");
        number = SendFrame(gone, "gone too");
        EXPECT_EQ(WireLedger::Instance().Size(), before + 2);
    }
    EXPECT_EQ(WireLedger::Instance().Size(), before);
    Queue shown;
    EXPECT_EQ(ReplyTo(number, shown).owner, Queue::Owner::Other);
}

// Senders on several threads: the order in which they expect their frames is not the order in
// which the words reach the wire (a thread may be held up between the two). Each reply still
// reaches the entry of its own word.
TEST(WireLedger, SendersOnSeveralThreadsGetTheirOwnRepliesInWireOrder)
{
    constexpr int kFrames = 400;
    Queue view, runner;
    std::mutex order;
    std::vector<std::pair<std::uint64_t, std::string>> wire; // number -> what the word was
    std::atomic<int> handed{0}, wrong{0};
    runner.SetReceiver([&](const std::string& tag, const std::uint8_t*, std::size_t) {
        ++handed;
        wrong += tag.rfind("step", 0) == 0 ? 0 : 1;
    });
    const auto send = [&](Queue& sender, const std::string& tag, std::mt19937& random) {
        sender.Expect(tag);
        if (random() % 3 == 0)
            std::this_thread::yield(); // between Expect and the number on the wire
        std::lock_guard lock(order);
        wire.emplace_back(FakeWire::Send(), tag);
    };
    std::thread worker([&] {
        std::mt19937 random(7);
        for (int i = 0; i < kFrames; ++i)
            send(runner, "step " + std::to_string(i), random);
    });
    std::mt19937 random(11);
    for (int i = 0; i < kFrames; ++i)
        send(view, "read " + std::to_string(i), random);
    worker.join();

    int mine = 0;
    for (const auto& [number, tag] : wire) {
        const Queue::Reply r = ReplyTo(number, view);
        if (r.owner == Queue::Owner::Mine) {
            ++mine;
            EXPECT_EQ(r.tag, std::optional<std::string>(tag));
        }
    }
    EXPECT_EQ(mine, kFrames);
    EXPECT_EQ(handed.load(), kFrames);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(view.Waiting() + runner.Waiting(), 0u);
}
