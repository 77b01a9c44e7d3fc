// The words still owed a reply, each with its number on the wire: which word a reply answers,
// which replies were lost on the way, and the turnstile that lets one sender's words on the
// wire at a time, so that nothing has to be guessed from timing.

#include "FakeClock.h"
#include "ReplyLengthQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
const char kView = 0, kSequence = 0, kHost = 0;

// A word of `owner` that has gone out (its turn taken and its write ended).
std::uint64_t Write(ReplyLengthQueue& q, std::uint32_t length, const void* owner = &kView,
                    std::chrono::milliseconds bound = 1000ms, bool hostWord = false)
{
    ReplyLengthQueue::Turn turn(q, {length, hostWord, owner, bound});
    q.Writing(turn.Number());
    turn.End(true);
    return turn.Number();
}

// The number of the word a reply answers; 0 when it is nobody's.
std::uint64_t Answered(ReplyLengthQueue& q, std::uint32_t echo, std::uint64_t mark = 0)
{
    return q.Take(echo, mark).number;
}

// Waits (bounded) until `done`.
template <class Done>
bool Eventually(Done done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    return done();
}
} // namespace

TEST(ReplyLengthQueue, OldestFirstWithdrawnOnFailureAndResynchronisedByTheEcho)
{
    ReplyLengthQueue q;
    EXPECT_FALSE(q.Next());
    EXPECT_EQ(Answered(q, 16), 0u) << "nothing owed: nobody's";

    const auto first = Write(q, 32);
    std::uint64_t failed;
    {
        ReplyLengthQueue::Turn turn(q, {16, false, &kView, 1000ms});
        failed = turn.Number();
        turn.End(false); // that write never went out
    }
    const auto third = Write(q, 24, &kView, 1000ms, true);
    EXPECT_LT(first, failed);
    EXPECT_LT(failed, third);
    EXPECT_EQ(q.Next(), 32u);
    EXPECT_EQ(Answered(q, 0), first) << "no echo: the oldest";
    const auto answer = q.Take(24);
    EXPECT_EQ(answer.number, third);
    EXPECT_EQ(answer.length, 24u);
    EXPECT_TRUE(answer.hostWord);
    EXPECT_EQ(q.Size(), 0u);

    // Replies of the first two were lost: the echo finds the third, and says up to where the
    // words before it are over.
    std::vector<std::uint64_t> numbers;
    for (std::uint32_t length : {16u, 16u, 32u, 16u})
        numbers.push_back(Write(q, length));
    const auto resynchronised = q.Take(32);
    EXPECT_EQ(resynchronised.number, numbers[2]);
    EXPECT_EQ(resynchronised.settled, numbers[1]);
    EXPECT_EQ(q.Size(), 1u);
    q.Clear();
    EXPECT_EQ(q.Size(), 0u);
}

// A reply whose word cannot be proven is nobody's, and the words it casts doubt on are given up.
TEST(ReplyLengthQueue, AnEchoThatMatchesNoWordOwedIsNobodysAndTheOldestDrains)
{
    FakeClock clock;
    ReplyLengthQueue q(clock.Fn());
    const auto word = Write(q, 16);
    const auto stray = q.Take(8);
    EXPECT_EQ(stray.number, 0u);
    EXPECT_EQ(stray.settled, word) << "its sender hears that its reply is lost";
    // Its own reply may still come: within the drain it is nobody's too, and is not handed to
    // a later word.
    clock.now += 100ms;
    const auto late = q.Take(16);
    EXPECT_EQ(late.number, 0u);
    EXPECT_EQ(late.settled, word);
    EXPECT_EQ(q.Size(), 0u);
}

// What becomes of a word whose reply is late or never comes: before its bound the reply is its
// own; after the bound, for half the bound more, a reply is nobody's and nothing else goes out;
// after that the word is dropped.
TEST(ReplyLengthQueue, AWordGivenUpAtItsBoundDrainsBeforeTheWireIsFree)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds replyAfter; // from the end of the word's write
        bool own;                             // the reply is the word's
    };
    const Case cases[] = {
        {"in time", 999ms, true},
        {"at its bound: given up, the reply is nobody's", 1000ms, false},
        {"late, within the drain", 1499ms, false},
        {"never: past the drain the word was dropped, and the reply answers nothing owed", 1500ms, false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        ReplyLengthQueue q(clock.Fn());
        const auto word = Write(q, 16, &kSequence, 1000ms);
        clock.now += c.replyAfter;
        const auto answer = q.Take(16);
        EXPECT_EQ(answer.number, c.own ? word : 0u) << c.what;
        EXPECT_EQ(answer.settled, c.own ? 0u : word) << c.what;
        EXPECT_EQ(q.Size(), 0u) << c.what;
    }
}

// A sender that stops waiting (a download that counted its replies short, a read stopped) gives
// its words up at once: the rest of its burst goes with them.
TEST(ReplyLengthQueue, ASenderThatGivesUpTakesItsBurstWithIt)
{
    FakeClock clock;
    ReplyLengthQueue q(clock.Fn());
    std::vector<std::uint64_t> burst;
    for (int i = 0; i < 4; ++i)
        burst.push_back(Write(q, 16, &kView, 1000ms));
    EXPECT_EQ(Answered(q, 16), burst[0]);
    q.GiveUp(burst[1]);
    // The replies that still come are nobody's, whichever of the three they answer.
    for (int i = 0; i < 3; ++i) {
        clock.now += 10ms;
        EXPECT_EQ(Answered(q, 16), 0u) << i;
    }
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_EQ(Answered(q, 16), 0u);
}

TEST(ReplyLengthQueue, AReplyNeverAnswersAWordWrittenAfterItArrived)
{
    ReplyLengthQueue q(nullptr, 100); // a mark of 0 would mean "not known"
    // A reply that arrived before any word still owed went out answers none of them (it came
    // after its own word was dropped): it is nobody's, and the owed word stays owed.
    const std::uint64_t markBefore = q.LastWritten();
    const auto word = Write(q, 32);
    EXPECT_EQ(Answered(q, 32, markBefore), 0u);
    EXPECT_EQ(q.Size(), 1u);
    EXPECT_EQ(Answered(q, 32, q.LastWritten()), word);

    // The mark is of words whose write has started, not of words only numbered.
    ReplyLengthQueue::Turn turn(q, {16, false, &kView, 1000ms});
    EXPECT_LT(q.LastWritten(), turn.Number());
    EXPECT_EQ(Answered(q, 16, q.LastWritten()), 0u);
    q.Writing(turn.Number());
    EXPECT_EQ(q.LastWritten(), turn.Number());
    EXPECT_EQ(Answered(q, 16, q.LastWritten()), turn.Number());
}

TEST(ReplyLengthQueue, AnswersWaitForTheFrameUnderTheirTags)
{
    ReplyLengthQueue q;
    ReplyLengthQueue::Answer a;
    a.number = 7;
    const auto first = q.Hand(a);
    a.number = 8;
    const auto second = q.Hand(a);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(q.Collect(0));
    ASSERT_TRUE(q.Collect(second));
    EXPECT_EQ(q.Collect(second), std::nullopt) << "collected once";
    EXPECT_EQ(q.Collect(first), std::nullopt) << "one passed by a later one was dropped on the way";
}

// ---- The turnstile, with threads --------------------------------------------------------------

// Another sender's word waits until the reply owed is in; the reader's Take lets it through,
// whatever thread the waiting sender is on.
TEST(ReplyLengthQueue, AnotherSendersWordWaitsForTheReplyOwed)
{
    ReplyLengthQueue q;
    const auto sequenceWord = Write(q, 32, &kSequence);
    // The same sender goes on: its own words may be owed together.
    const auto again = Write(q, 32, &kSequence);
    std::atomic<bool> through{false};
    auto view = std::async(std::launch::async, [&] {
        const auto number = Write(q, 16, &kView);
        through = true;
        return number;
    });
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
    EXPECT_EQ(Answered(q, 32), sequenceWord);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(through) << "one of the sequence's replies is still owed";
    EXPECT_EQ(Answered(q, 32), again);
    const auto viewWord = view.get();
    EXPECT_GT(viewWord, again);
    // Only the view is owed now: the reply is its own, however it comes.
    EXPECT_EQ(Answered(q, 16), viewWord);
}

// A looping sender lets one that waits in between two of its words; the wait ends at the bound
// and drain of the words ahead when their replies never come.
TEST(ReplyLengthQueue, TheTurnstileIsFairAndNeverWaitsPastTheBoundsAhead)
{
    ReplyLengthQueue q;
    Write(q, 32, &kSequence, 40ms);
    auto view = std::async(std::launch::async, [&] { return Write(q, 16, &kView); });
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
    // The sequence's next word comes after the view's: it waits behind it.
    auto sequence = std::async(std::launch::async, [&] { return Write(q, 32, &kSequence, 40ms); });
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 2; }));
    // No reply ever comes: the sequence's word is given up at its bound, drains, and the view
    // goes first.
    const auto viewWord = view.get();
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
    EXPECT_EQ(Answered(q, 16), viewWord);
    EXPECT_GT(sequence.get(), viewWord);
}

// After a word is given up, its late reply is nobody's even when another sender is waiting: it
// goes out only once the late reply came (or the drain passed).
TEST(ReplyLengthQueue, ALateReplyIsNeverHandedToTheNextSendersWord)
{
    ReplyLengthQueue q;
    const auto word = Write(q, 16, &kSequence, 30ms);
    std::this_thread::sleep_for(35ms); // given up, draining for 15 ms
    auto view = std::async(std::launch::async, [&] { return Write(q, 16, &kView); });
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
    const auto late = q.Take(16);
    EXPECT_EQ(late.number, 0u);
    EXPECT_EQ(late.settled, word);
    const auto viewWord = view.get();
    EXPECT_EQ(Answered(q, 16), viewWord);

    // Without the late reply the next word goes once the drain has passed.
    Write(q, 16, &kSequence, 30ms);
    const auto start = std::chrono::steady_clock::now();
    Write(q, 16, &kHost);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms) << "bound plus drain";
}
