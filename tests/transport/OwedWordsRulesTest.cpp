// The rules of the words owed that hang on a moment: when a read's hold lapses, which words of
// a burst a give-up takes, which answers the table forgets first, and how far an echo may look
// for its word. Every case runs on the queue's clock.

#include "FakeClock.h"
#include "OwedWords.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace std::chrono_literals;

namespace {
using Owner = OwedWords::Owner;
using Word = OwedWords::Word;
const char kView = 0, kHost = 0;
const Owner kBurst{&kHost, 0};

// A word that has gone out now.
std::uint64_t Write(OwedWords& q, const Word& word)
{
    OwedWords::Turn turn(q, word, OwedWords::Now{});
    EXPECT_TRUE(turn.Granted());
    turn.Writing();
    turn.End(true);
    return turn.Number();
}
} // namespace

// A read's hold lapses at its bound whether or not anybody looked at the wire meanwhile: its
// fetch, coming after that, is refused by every way in and leaves no place behind.
TEST(OwedWordsRules, AFetchAfterItsReadsBoundIsRefusedThoughNobodyLookedMeanwhile)
{
    using Granted = std::function<bool(OwedWords&, const Word&)>;
    struct Case
    {
        const char* what;
        Granted granted;
    };
    const Case cases[] = {
        {"at once, on the interface thread",
         [](OwedWords& q, const Word& w) { return OwedWords::Turn(q, w, OwedWords::Now{}).Granted(); }},
        {"on a worker", [](OwedWords& q, const Word& w) { return OwedWords::Turn(q, w, [] { return true; }).Granted(); }},
        {"from a place reserved in the transport",
         [](OwedWords& q, const Word& w) {
             const auto place = q.Reserve();
             return OwedWords::Turn(q, w, place, [] { return true; }).Granted();
         }},
    };
    const Owner read{&kView, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        OwedWords q(clock.Fn());
        const auto readWord = Write(q, {24, false, read, 300ms, OwedWords::Link::HoldsForNext});
        EXPECT_EQ(q.Take(24).number, readWord);
        clock.now += 300ms;
        EXPECT_FALSE(c.granted(q, {24, false, read, 1000ms, OwedWords::Link::Fetch}));
        EXPECT_EQ(q.Size(), 0u) << "nothing of it is owed";
        EXPECT_FALSE(q.Held());
        OwedWords::Turn next(q, {16, false, kBurst, 1000ms}, OwedWords::Now{});
        EXPECT_TRUE(next.Granted()) << "the line moved on, once";
    }
}

// Past its size the table forgets first the answers nobody waits for, whether they answer the
// host's own words or no word known; the answer a sender waits for stays.
TEST(OwedWordsRules, AnswersNobodyWaitsForAreForgottenBeforeASendersOne)
{
    struct Case
    {
        const char* what;
        bool hostWord;
        bool known; // the reply's word is known
    };
    const Case cases[] = {
        {"the host's words", true, true},
        {"replies that are nobody's", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwedWords q;
        OwedWords::Answer waited;
        waited.number = 1;
        const auto tag = q.Hand(waited);
        for (std::uint64_t i = 0; i < OwedWords::kMaxAnswers; ++i) {
            OwedWords::Answer other;
            other.number = c.known ? i + 2 : 0;
            other.hostWord = c.hostWord;
            q.Hand(other);
        }
        const auto kept = q.Collect(tag);
        ASSERT_TRUE(kept) << "the sender's answer was forgotten";
        EXPECT_EQ(kept->number, 1u);
    }
}

// A word given up takes with it the words of its burst whose writes ended before that moment,
// not one whose write was still going on: once the given-up words have drained, the reply that
// comes is that word's own.
TEST(OwedWordsRules, AGiveUpLeavesTheWordsOfItsBurstWrittenAfterIt)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds secondGranted;     // from the first word's write
        std::optional<std::chrono::milliseconds> giveUpAt; // by the sender; none: at its bound
        std::chrono::milliseconds secondWritten;
    };
    const Case cases[] = {
        {"the first passes its bound while the second is being written", 900ms, std::nullopt, 1300ms},
        {"its sender gives the first up while the second is being written", 50ms, 100ms, 150ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        OwedWords q(clock.Fn());
        const FakeClock::TimePoint start = clock.now;
        const auto first = Write(q, {16, false, kBurst, 1000ms});
        clock.now = start + c.secondGranted;
        OwedWords::Turn second(q, {16, false, kBurst, 5000ms}, OwedWords::Now{});
        ASSERT_TRUE(second.Granted());
        second.Writing();
        if (c.giveUpAt) {
            clock.now = start + *c.giveUpAt;
            q.GiveUp(first);
        }
        clock.now = start + c.secondWritten;
        second.End(true);
        clock.now = start + 1600ms; // the first word's bound and drain are over
        const auto answer = q.Take(16);
        EXPECT_EQ(answer.number, second.Number());
        EXPECT_EQ(answer.settled, first) << "the first word is over";
    }
}

// An echo that does not fit the oldest word looks a few words ahead, but only among the words
// written before the reply arrived: a word written after it cannot be what it answers.
TEST(OwedWordsRules, TheEchoNeverFindsAWordWrittenAfterTheReplyArrived)
{
    struct Case
    {
        const char* what;
        bool arrivedAfterSecond;
    };
    const Case cases[] = {
        {"arrived before the second word went out: nobody's", false},
        {"arrived after it: the second word's, the first one's reply lost", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwedWords q;
        Write(q, {16, false, kBurst, 1000ms});
        std::uint64_t mark = q.LastWritten();
        const auto second = Write(q, {32, false, kBurst, 1000ms});
        if (c.arrivedAfterSecond)
            mark = q.LastWritten();
        EXPECT_EQ(q.Take(32, mark).number, c.arrivedAfterSecond ? second : 0u);
    }
}
