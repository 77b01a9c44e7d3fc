// The words still owed a reply, each with its number on the wire: which word a reply answers,
// which replies were lost on the way, and the turnstile that lets one sender's words on the
// wire at a time, so that nothing has to be guessed from timing.

#include "FakeClock.h"
#include "AnswerTag.h"
#include "OwedWords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
const char kView = 0, kSequence = 0, kHost = 0;

// A turn taken on the test's own thread is granted at once or not at all: a case that finds the
// wire busy fails there instead of waiting for ever.
const OwedWords::Cancelled kAtOnce = [] { return true; };

// A word of `owner` that has gone out (its turn taken and its write ended).
std::uint64_t Write(OwedWords& q, std::uint32_t length, const void* owner = &kView,
                    std::chrono::milliseconds bound = 1000ms, bool hostWord = false)
{
    OwedWords::Turn turn(q, {length, hostWord, owner, bound}, kAtOnce);
    turn.Writing();
    turn.End(true);
    return turn.Number();
}

// The number of the word a reply answers; 0 when it is nobody's.
std::uint64_t Answered(OwedWords& q, std::uint32_t echo, std::uint64_t mark = 0)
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

TEST(OwedWords, OldestFirstWithdrawnOnFailureAndResynchronisedByTheEcho)
{
    OwedWords q;
    EXPECT_FALSE(q.Next());
    EXPECT_EQ(Answered(q, 16), 0u) << "nothing owed: nobody's";

    const auto first = Write(q, 32);
    std::uint64_t failed;
    {
        OwedWords::Turn turn(q, {16, false, &kView, 1000ms}, kAtOnce);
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
TEST(OwedWords, AnEchoThatMatchesNoWordOwedIsNobodysAndTheOldestDrains)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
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
TEST(OwedWords, AWordGivenUpAtItsBoundDrainsBeforeTheWireIsFree)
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
        OwedWords q(clock.Fn());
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
TEST(OwedWords, ASenderThatGivesUpTakesItsBurstWithIt)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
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

TEST(OwedWords, AReplyNeverAnswersAWordWrittenAfterItArrived)
{
    OwedWords q(nullptr, 100); // a mark of 0 would mean "not known"
    // A reply that arrived before any word still owed went out answers none of them (it came
    // after its own word was dropped): it is nobody's, and the owed word stays owed.
    const std::uint64_t markBefore = q.LastWritten();
    const auto word = Write(q, 32);
    EXPECT_EQ(Answered(q, 32, markBefore), 0u);
    EXPECT_EQ(q.Size(), 1u);
    EXPECT_EQ(Answered(q, 32, q.LastWritten()), word);

    // The mark is of words whose write has started, not of words only numbered.
    OwedWords::Turn turn(q, {16, false, &kView, 1000ms}, kAtOnce);
    EXPECT_LT(q.LastWritten(), turn.Number());
    EXPECT_EQ(Answered(q, 16, q.LastWritten()), 0u);
    turn.Writing();
    EXPECT_EQ(q.LastWritten(), turn.Number());
    EXPECT_EQ(Answered(q, 16, q.LastWritten()), turn.Number());
}

TEST(OwedWords, AnswersWaitForTheFrameUnderTheirTags)
{
    OwedWords q;
    OwedWords::Answer a;
    a.number = 7;
    const auto first = q.Hand(a);
    a.number = 8;
    const auto second = q.Hand(a);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // Looked at without collecting (the reader, for a log): each its own word's.
    EXPECT_EQ(q.NumberOf(first), 7u);
    EXPECT_EQ(q.NumberOf(second), 8u);
    EXPECT_EQ(q.NumberOf(0), 0u);
    EXPECT_FALSE(q.Collect(0));
    ASSERT_TRUE(q.Collect(second));
    EXPECT_EQ(q.NumberOf(second), 0u) << "gone once collected";
    EXPECT_EQ(q.Collect(second), std::nullopt) << "collected once";
    EXPECT_EQ(q.Collect(first), std::nullopt) << "one passed by a later one was dropped on the way";
}

// A burst of the host's words (a continuous send) can outrun the frame by many more replies
// than answers are kept: a read and its fetch handed among them are still collected as theirs,
// and what the forgotten answers told (that the words before them are over) is not lost.
TEST(OwedWords, AnAnswerASenderWaitsForOutlastsABurstOfTheHostsWords)
{
    OwedWords q;
    std::uint64_t number = 0;
    const auto hand = [&](bool hostWord) {
        OwedWords::Answer a;
        a.number = ++number;
        a.hostWord = hostWord;
        return q.Hand(a);
    };
    const auto firstHost = hand(true);
    const auto read = hand(false), fetch = hand(false);
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < 3 * OwedWords::kMaxAnswers; ++i)
        tag = hand(true);
    const std::uint64_t newest = number;

    EXPECT_EQ(q.Collect(firstHost), std::nullopt) << "nobody waited for it: forgotten first";
    const auto readAnswer = q.Collect(read), fetchAnswer = q.Collect(fetch);
    ASSERT_TRUE(readAnswer && fetchAnswer) << "answers a sender waits for are kept";
    EXPECT_EQ(readAnswer->number, 2u);
    EXPECT_EQ(fetchAnswer->number, 3u);
    // The oldest answer kept after them stands for every one forgotten before it.
    const std::uint32_t oldestKept = tag - std::uint32_t(OwedWords::kMaxAnswers) + 3;
    EXPECT_EQ(q.Collect(oldestKept - 1), std::nullopt);
    const auto kept = q.Collect(oldestKept);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->number, newest - OwedWords::kMaxAnswers + 3);
    EXPECT_EQ(kept->settled, kept->number - 1);

    // Nobody collects at all (no frame): the table stays bounded, the oldest answer goes and
    // the next one says that its word is over.
    OwedWords idle;
    OwedWords::Answer a;
    std::uint32_t firstTag = 0;
    for (std::size_t i = 0; i <= OwedWords::kMaxAnswers; ++i) {
        a.number = i + 1;
        const auto t = idle.Hand(a);
        if (i == 0)
            firstTag = t;
    }
    EXPECT_EQ(idle.Collect(firstTag), std::nullopt);
    const auto second = idle.Collect(firstTag + 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->settled, 1u);
}

// ---- The turnstile ----------------------------------------------------------------------------
// Every case runs on the queue's clock: whether a turn is granted is asked with Now, which never
// waits, so no case depends on how fast a thread is scheduled.

namespace {
using Owner = OwedWords::Owner;

// Whether `owner` would be granted the wire at once; the turn is ended as written when it is.
bool GoesNow(OwedWords& q, Owner owner, std::uint32_t length = 16, std::chrono::milliseconds bound = 1000ms)
{
    OwedWords::Turn turn(q, {length, false, owner, bound}, OwedWords::Now{});
    if (!turn.Granted())
        return false;
    turn.Writing();
    turn.End(true);
    return true;
}
} // namespace

TEST(OwedWords, AFrameIsItsOwnSenderAndOnlyABurstSharesTheWire)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner read1{&kView, 1}, read2{&kView, 2}, download{&kHost, 0};
    ASSERT_TRUE(GoesNow(q, read1));
    EXPECT_FALSE(GoesNow(q, read2)) << "a view's second Read waits for its first";
    EXPECT_EQ(Answered(q, 16), 1u);
    EXPECT_TRUE(GoesNow(q, read2));
    EXPECT_EQ(Answered(q, 16), 2u);

    // A burst has as many words owed as the queue keeps, never more, and none is forgotten.
    for (std::size_t i = 0; i < OwedWords::kMaxOwed; ++i)
        ASSERT_TRUE(GoesNow(q, download)) << i;
    EXPECT_FALSE(GoesNow(q, download)) << "the burst waits for its replies";
    EXPECT_EQ(q.Size(), OwedWords::kMaxOwed);
    EXPECT_EQ(Answered(q, 16), 3u) << "the oldest is still owed";
    EXPECT_TRUE(GoesNow(q, download));
}

TEST(OwedWords, AWaitingSenderIsServedFirstComeFirstServed)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner sequence{&kSequence, 1}, view{&kView, 2};
    ASSERT_TRUE(GoesNow(q, sequence));
    EXPECT_FALSE(GoesNow(q, view)) << "the sequence's reply is owed";
    // The view takes its place in the line: the sequence's next word comes after it, even when
    // the wire is free for the sequence.
    const auto place = q.Reserve();
    EXPECT_EQ(Answered(q, 16), 1u);
    EXPECT_FALSE(GoesNow(q, sequence)) << "the view waits ahead of it";
    std::uint64_t viewWord;
    {
        OwedWords::Turn turn(q, {16, false, view, 1000ms}, place, kAtOnce); // free: does not wait
        ASSERT_TRUE(turn.Granted());
        viewWord = turn.Number();
        turn.Writing();
        turn.End(true);
    }
    EXPECT_FALSE(GoesNow(q, sequence));
    EXPECT_EQ(Answered(q, 16), viewWord);
    EXPECT_TRUE(GoesNow(q, sequence));

    // A place given back unused holds nobody up.
    EXPECT_EQ(Answered(q, 16), viewWord + 1);
    const auto unused = q.Reserve();
    EXPECT_FALSE(GoesNow(q, view));
    q.Abandon(unused);
    EXPECT_TRUE(GoesNow(q, view));
}

// A chip that answers a read in the next frame: nobody else's word goes between the read and
// the frame that fetches its answer.
namespace {
using Link = OwedWords::Link;

// A read of `owner` written now: its place stays held for its fetch.
std::uint64_t WriteRead(OwedWords& q, Owner owner, std::chrono::milliseconds bound = 1000ms)
{
    OwedWords::Turn turn(q, {24, false, owner, bound, Link::HoldsForNext}, OwedWords::Now{});
    EXPECT_TRUE(turn.Granted());
    turn.Writing();
    turn.End(true);
    return turn.Number();
}

OwedWords::Word Fetch(Owner owner)
{
    return {24, false, owner, 1000ms, Link::Fetch};
}
} // namespace

TEST(OwedWords, AReadHoldsTheWireForTheFrameThatFetchesItsAnswer)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner read{&kView, 7}, host{&kHost, 0};
    WriteRead(q, read);
    EXPECT_TRUE(q.Held());
    EXPECT_EQ(Answered(q, 24), 1u) << "the read's own reply came";
    EXPECT_FALSE(GoesNow(q, host)) << "the wire is held for the fetch";
    {
        OwedWords::Turn fetch(q, Fetch(read), OwedWords::Now{});
        ASSERT_TRUE(fetch.Granted()) << "the fetch goes at once";
        EXPECT_FALSE(q.Held()) << "and uses the hold up";
        fetch.Writing();
        fetch.End(true);
    }
    EXPECT_FALSE(GoesNow(q, host)) << "the fetch's reply is owed";
    EXPECT_EQ(Answered(q, 24), 2u);
    EXPECT_TRUE(GoesNow(q, host)) << "the line moved on once";
    EXPECT_EQ(Answered(q, 16), 3u);

    // A fetch that never comes holds the wire no longer than the read's bound.
    WriteRead(q, read);
    EXPECT_EQ(Answered(q, 24), 4u);
    clock.now += 999ms;
    EXPECT_FALSE(GoesNow(q, host));
    clock.now += 1ms;
    EXPECT_TRUE(GoesNow(q, host));
    EXPECT_EQ(Answered(q, 16), 5u);
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), OwedWords::Now{}).Granted()) << "its hold lapsed: too late";
    EXPECT_TRUE(GoesNow(q, host)) << "and it took no place";
}

// The hold lapses while the fetch granted on it is still being written: the fetch's place is its
// own until its turn ends, and the line moves on once, so every place after it is served.
TEST(OwedWords, AFetchWrittenPastItsReadsBoundMovesTheLineOnOnce)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner read{&kView, 7}, sequence{&kSequence, 1}, view{&kView, 8};
    WriteRead(q, read);
    EXPECT_EQ(Answered(q, 24), 1u);
    const auto place = q.Reserve(); // the window's next word, queued in the transport
    std::uint64_t fetchNumber;
    {
        OwedWords::Turn fetch(q, Fetch(read), OwedWords::Now{});
        ASSERT_TRUE(fetch.Granted());
        fetchNumber = fetch.Number();
        fetch.Writing();
        clock.now += 5s; // a slow write: the read's bound passes meanwhile
        EXPECT_FALSE(GoesNow(q, sequence)) << "the wire is still the fetch's";
        fetch.End(true);
    }
    EXPECT_EQ(Answered(q, 24), fetchNumber);
    {
        // The reserved place is served next; on a clock that stands still this never waits.
        OwedWords::Turn turn(q, {16, false, view, 1000ms}, place, kAtOnce);
        ASSERT_TRUE(turn.Granted()) << "the place after the fetch was not skipped";
        turn.Writing();
        turn.End(true);
    }
    EXPECT_FALSE(GoesNow(q, sequence));
    EXPECT_EQ(Answered(q, 16), fetchNumber + 1);
    EXPECT_TRUE(GoesNow(q, sequence)) << "nobody is left waiting in the line";
}

// A fetch with no hold to take (its read failed, was never made, or its hold lapsed) is not
// granted by any way in, waits for nothing, and takes no place: the writer thread that holds it
// can never wait for itself.
TEST(OwedWords, AFetchWithoutItsReadsHoldNeverWaitsAndTakesNoPlace)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner read{&kView, 7}, other{&kView, 9}, sequence{&kSequence, 1};
    // The wire is busy (another owner's reply owed), so any wait would last.
    ASSERT_TRUE(GoesNow(q, sequence, 16, 1h));
    std::atomic<bool> asked{false};
    const OwedWords::Cancelled cancelled = [&asked] {
        asked = true;
        return true; // a wait ends at once, but it is seen
    };
    {
        OwedWords::Turn failedRead(q, {24, false, read, 1000ms, Link::HoldsForNext}, OwedWords::Now{});
        EXPECT_FALSE(failedRead.Granted()) << "the wire was busy";
    }
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), OwedWords::Now{}).Granted());
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), cancelled).Granted());
    const auto reserved = q.Reserve();
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), reserved, cancelled).Granted());
    EXPECT_FALSE(asked) << "a fetch never waits";
    EXPECT_EQ(q.Size(), 1u);
    EXPECT_EQ(Answered(q, 16), 1u);
    EXPECT_TRUE(GoesNow(q, other)) << "no place was left behind";

    // A read whose write failed holds nothing.
    EXPECT_EQ(Answered(q, 16), 2u);
    {
        OwedWords::Turn turn(q, {24, false, read, 1000ms, Link::HoldsForNext}, OwedWords::Now{});
        ASSERT_TRUE(turn.Granted());
        turn.Writing();
        turn.End(false);
    }
    EXPECT_FALSE(q.Held());
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), OwedWords::Now{}).Granted());
    // Another frame's hold is not this fetch's.
    WriteRead(q, other);
    EXPECT_FALSE(OwedWords::Turn(q, Fetch(read), OwedWords::Now{}).Granted());
    EXPECT_TRUE(q.Held());
}

// Places given back anywhere in the line are skipped when the line reaches them, and a hold
// that Clear ends moves the line on like one that lapses.
TEST(OwedWords, PlacesGivenBackAndHoldsClearedMoveTheLineOnOnce)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner read{&kView, 7}, view{&kView, 8};
    ASSERT_TRUE(GoesNow(q, Owner{&kSequence, 1}));
    const auto first = q.Reserve(), second = q.Reserve(), third = q.Reserve();
    q.Abandon(second); // behind the front
    EXPECT_EQ(Answered(q, 16), 1u);
    const auto take = [&](OwedWords::Ticket place) {
        OwedWords::Turn turn(q, {16, false, view, 1000ms}, place, kAtOnce);
        if (turn.Granted()) {
            turn.Writing();
            turn.End(true);
            EXPECT_EQ(Answered(q, 16), turn.Number());
        }
        return turn.Granted();
    };
    EXPECT_TRUE(take(first));
    EXPECT_TRUE(take(third)) << "the place given back was skipped";
    EXPECT_TRUE(GoesNow(q, view));
    EXPECT_EQ(Answered(q, 16), 4u);

    WriteRead(q, read, 1h);
    const auto behind = q.Reserve();
    q.Clear();
    EXPECT_FALSE(q.Held());
    EXPECT_TRUE(take(behind)) << "Clear moved the held place on";
    EXPECT_TRUE(GoesNow(q, view));
}

// After a word is given up, nothing goes out, its own sender's next word included, until its
// late reply came or half its bound passed, counted from its bound: a late reply is never handed
// to the next word, and a lost reply costs bound and drain once.
TEST(OwedWords, AGivenUpWordDrainsFromItsBoundOnce)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds giveUpAt; // by its sender, after the write; 0: never
        bool lateReply;                      // its late reply comes within the drain
    };
    const Case cases[] = {
        {"at its bound, by the queue", 0ms, false},
        {"before its bound, by its sender", 100ms, false},
        {"after its bound, when its sender drops it on its next send", 1400ms, false},
        {"at its bound, its late reply coming within the drain", 0ms, true},
    };
    const Owner sequence{&kSequence, 1}, next{&kSequence, 2}, view{&kView, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        OwedWords q(clock.Fn());
        const FakeClock::TimePoint start = clock.now;
        ASSERT_TRUE(GoesNow(q, sequence));
        if (c.giveUpAt != 0ms) {
            clock.now = start + c.giveUpAt;
            q.GiveUp(1);
        }
        clock.now = start + 1200ms;
        EXPECT_FALSE(GoesNow(q, view));
        EXPECT_FALSE(GoesNow(q, next)) << "its sender's next frame waits too";
        EXPECT_FALSE(GoesNow(q, sequence)) << "and so does the same owner's next word";
        if (c.lateReply) {
            const auto late = q.Take(16);
            EXPECT_EQ(late.number, 0u) << "nobody's";
            EXPECT_EQ(late.settled, 1u);
            EXPECT_TRUE(GoesNow(q, view)) << "the wire is free as soon as it is in";
            continue;
        }
        clock.now = start + 1499ms;
        EXPECT_FALSE(GoesNow(q, view));
        if (c.giveUpAt > 1000ms)
            q.GiveUp(1); // its sender lets go again: no second drain
        clock.now = start + 1500ms;
        EXPECT_TRUE(GoesNow(q, view)) << "bound plus half of it, from the write";
    }
}

TEST(OwedWords, ATurnLeftWithoutEndWithdrawsItsWord)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    {
        OwedWords::Turn turn(q, {16, false, Owner{&kView, 1}, 1000ms}, OwedWords::Now{});
        ASSERT_TRUE(turn.Granted());
        turn.Writing();
    } // an exception between numbering and writing
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_TRUE(GoesNow(q, Owner{&kSequence, 2})) << "nothing holds the wire";
}

// ---- Waiting on a thread ----------------------------------------------------------------------
// The words ahead have bounds of an hour on a clock that stands still: a waiting sender goes on
// only when it is woken.

namespace {
constexpr auto kForever = std::chrono::duration_cast<std::chrono::milliseconds>(1h);

// The queue and its clock, shared with the senders that wait on it.
struct Wire
{
    FakeClock clock;
    OwedWords q{clock.Fn()};
};

// A sender waiting for the wire on a thread of its own, woken by the queue (or stopped, when it
// has a stop). Should a case fail while it still waits, it is left behind with the queue it waits
// on, so that the case fails by its own deadline instead of hanging the program.
class Waiter
{
public:
    Waiter(std::shared_ptr<Wire> wire, Owner owner, OwedWords::Cancelled cancelled = {})
    {
        std::promise<std::uint64_t> granted;
        m_number = granted.get_future().share();
        m_thread = std::thread([wire, owner, cancelled, granted = std::move(granted)]() mutable {
            OwedWords::Turn turn(wire->q, {16, false, owner, 1000ms}, cancelled);
            if (turn.Granted()) {
                turn.Writing();
                turn.End(true);
            }
            granted.set_value(turn.Number());
        });
    }
    ~Waiter()
    {
        if (m_number.wait_for(0s) == std::future_status::ready)
            m_thread.join();
        else
            m_thread.detach();
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    // Whether its wait has ended, given a few seconds.
    bool Ends() const { return m_number.wait_for(5s) == std::future_status::ready; }
    // The number of its word (0: not granted); none while it still waits.
    std::optional<std::uint64_t> Number() const
    {
        if (m_number.wait_for(0s) != std::future_status::ready)
            return std::nullopt;
        return m_number.get();
    }

private:
    std::shared_future<std::uint64_t> m_number;
    std::thread m_thread;
};
} // namespace

TEST(OwedWords, AWaitingSenderIsWokenByTheReplyByClearAndByItsStop)
{
    const auto wire = std::make_shared<Wire>();
    OwedWords& q = wire->q;
    const Owner sequence{&kSequence, 1};

    ASSERT_TRUE(GoesNow(q, sequence, 16, kForever));
    {
        Waiter view(wire, Owner{&kView, 2});
        ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
        EXPECT_EQ(Answered(q, 16), 1u);
        ASSERT_TRUE(view.Ends()) << "the reply opened the turnstile";
        EXPECT_EQ(view.Number(), 2u);
        EXPECT_EQ(Answered(q, 16), 2u);
    }

    ASSERT_TRUE(GoesNow(q, sequence, 16, kForever));
    {
        Waiter first(wire, Owner{&kView, 3});
        Waiter second(wire, Owner{&kView, 4});
        ASSERT_TRUE(Eventually([&] { return q.Waiting() == 2; }));
        q.Clear(); // the dongle went away
        // The one that came first goes; the other waits for its word, which is owed now: clear
        // again.
        ASSERT_TRUE(Eventually([&] { return q.Size() == 1 && q.Waiting() == 1; }));
        q.Clear();
        ASSERT_TRUE(first.Ends());
        ASSERT_TRUE(second.Ends());
    }

    q.Clear();
    ASSERT_TRUE(GoesNow(q, sequence, 16, kForever));
    const auto sequenceWord = q.LastWritten();
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    Waiter worker(wire, Owner{&kView, 5}, [stopped] { return stopped->load(); });
    Waiter behind(wire, Owner{&kSequence, 6}, [] { return false; });
    ASSERT_TRUE(Eventually([&] { return q.Waiting() == 2; }));
    *stopped = true;
    ASSERT_TRUE(worker.Ends());
    EXPECT_EQ(worker.Number(), 0u) << "a stopped worker writes nothing";
    EXPECT_EQ(Answered(q, 16), sequenceWord) << "the sequence's word is the only one owed";
    ASSERT_TRUE(behind.Ends()) << "the line moved on past the stopped worker";
    EXPECT_GT(behind.Number(), 0u);
}

// A sender waiting behind a held read goes on when the hold lapses: by itself at the hold's
// time, or at once when somebody else finds the hold lapsed first.
TEST(OwedWords, AHoldThatLapsesWakesTheSenderWaitingBehindIt)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds bound; // the read's
        bool othersLook;                 // another sender finds the hold lapsed
    };
    const Case cases[] = {
        {"the waiter's own deadline is the hold's", 300ms, false},
        {"the sender that ends the hold wakes the waiter", kForever, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wire = std::make_shared<Wire>();
        OwedWords& q = wire->q;
        const Owner read{&kView, 7}, sequence{&kSequence, 1}, view{&kView, 8};
        const auto readWord = WriteRead(q, read, c.bound);
        EXPECT_EQ(Answered(q, 24), readWord);
        Waiter waiter(wire, sequence);
        ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
        wire->clock.now += c.bound;
        if (c.othersLook) {
            EXPECT_FALSE(GoesNow(q, view)) << "the waiter is ahead of it";
        }
        EXPECT_TRUE(waiter.Ends());
        EXPECT_EQ(waiter.Number(), readWord + 1);
    }
}

// ---- Room in the dongle ----------------------------------------------------------------------

namespace {
// One step of what the wire sees, on a fake clock.
struct RoomStep
{
    enum Kind
    {
        Burst,   // `n` words of one burst written, pipelined (none answered in between)
        Frame,   // a frame's word (a Read) written
        Poll,    // `n` polls written (of command `code`)
        Echoed,  // `n` outputs-only frames written
        Replies, // `n` word replies arrive, after everything written so far
        Status,  // `n` status packets arrive (of command `code`)
        Echoes,  // `n` echoes arrive
        Empty,   // `n` empty packets arrive
        Wait,    // `n` ms pass
        Clear,   // the dongle went away
        Expect,  // `n` places are counted in the dongle
    } kind;
    std::size_t n = 1;
    const char* why = "";
    std::uint8_t code = 5;
};

void RunRoomSteps(const std::vector<RoomStep>& steps)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner burst{&kHost, 0};
    std::uint64_t frame = 0;
    const auto reply = [&q](OwedWords::Reply kind, std::uint8_t code = 0) {
        q.Route([kind](std::optional<std::uint32_t>) { return kind; }, 16, q.LastWritten(), code);
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RoomStep& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        for (std::size_t k = 0; k < (s.kind == RoomStep::Wait || s.kind == RoomStep::Expect ? 1 : s.n); ++k) {
            switch (s.kind) {
            case RoomStep::Burst:
                ASSERT_TRUE(GoesNow(q, burst));
                break;
            case RoomStep::Frame:
                ASSERT_TRUE(GoesNow(q, Owner{&kView, ++frame}));
                break;
            case RoomStep::Poll:
                ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Status, false, s.code));
                break;
            case RoomStep::Echoed:
                ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Echo));
                break;
            case RoomStep::Echoes:
                reply(OwedWords::Reply::Echo);
                break;
            case RoomStep::Empty:
                reply(OwedWords::Reply::None);
                break;
            case RoomStep::Replies:
                reply(OwedWords::Reply::Word);
                break;
            case RoomStep::Status:
                reply(OwedWords::Reply::Status, s.code);
                break;
            case RoomStep::Wait:
                clock.now += std::chrono::milliseconds(s.n);
                break;
            case RoomStep::Clear:
                q.Clear();
                break;
            case RoomStep::Expect:
                EXPECT_EQ(q.InTheDongle(), s.n) << s.why;
                break;
            }
        }
    }
}

constexpr std::size_t kMax = OwedWords::kMaxOwed;
const std::size_t kSlowest = std::size_t(OwedWords::kSlowestReply.count());
} // namespace

// Every packet the dongle answers takes a place until its reply comes, a reply to a later
// packet shows it lost (the dongle answers in order), or the slowest reply's time has passed.
// A reply that is only late keeps its place whether its burst was pipelined or not, and so
// does everything behind it; a burst given up and drained is counted until its replies come.
TEST(OwedWords, RoomInTheDongleIsCountedAsTheDongleHoldsIt)
{
    using S = RoomStep;
    struct Case
    {
        const char* what;
        std::vector<RoomStep> steps;
    };
    const std::vector<Case> cases = {
        {"a pipelined burst, one reply late: the replies ahead of it came after its word went out",
         {{S::Burst, kMax},
          {S::Replies, 10},
          {S::Burst, 10},
          {S::Expect, kMax},
          {S::Wait, 1500},
          {S::Expect, kMax, "given up and drained, the late reply and the ones behind it keep their places"},
          {S::Replies, kMax - 1},
          {S::Expect, 1, "each late reply frees its place"},
          {S::Wait, kSlowest},
          {S::Expect, 0, "no reply comes later than the slowest"}}},
        {"a burst answered one by one, its last reply late",
         {{S::Burst, 1}, {S::Replies, 1}, {S::Burst, 1}, {S::Replies, 1}, {S::Burst, 1},
          {S::Wait, 1500},
          {S::Expect, 1},
          {S::Wait, kSlowest - 1501},
          {S::Expect, 1, "up to the slowest reply's time"},
          {S::Wait, 1},
          {S::Expect, 0}}},
        {"replies lost in a burst, then a frame answered",
         {{S::Burst, 20},
          {S::Replies, 15},
          {S::Wait, 1500},
          {S::Expect, 5},
          {S::Frame},
          {S::Replies, 1},
          {S::Expect, 5, "the frame's reply may be a late one of the burst's: one place"},
          {S::Poll},
          {S::Status, 1},
          {S::Expect, 0, "the poll's status came after the burst's replies: theirs were lost"}}},
        {"a burst given up and drained before its late replies came, then a frame every 100 ms",
         {{S::Burst, 20}, {S::Wait, 1500},
          {S::Frame}, {S::Replies, 1},
          {S::Expect, 20, "the frame's reply may be the burst's first: one place, the frame keeps its own"},
          {S::Wait, 100},
          {S::Frame}, {S::Replies, 1}, {S::Wait, 100},
          {S::Frame},
          {S::Expect, 21, "lost or late, the burst's replies keep their places until a status packet tells"},
          {S::Status, 1},
          {S::Expect, 21, "no poll was written"},
          {S::Poll}, {S::Status, 1},
          {S::Expect, 0, "the poll's status came after all of them"}}},
        {"late replies of a burst given up come when nothing is owed, and beside words granted meanwhile",
         {{S::Burst, 30},
          {S::Wait, 1500},
          {S::Replies, 12},
          {S::Expect, 18, "the oldest places first"},
          {S::Burst, 2},
          {S::Expect, 20},
          {S::Replies, 1},
          {S::Expect, 19, "handed to a word granted meanwhile, it may be a late one: one place, the word keeps its own"},
          {S::Replies, 17},
          {S::Expect, 2, "the burst's places are out, the two words' own replies may still come"},
          {S::Wait, 1500},
          {S::Replies, 2},
          {S::Expect, 0},
          {S::Burst, 1},
          {S::Replies, 1},
          {S::Expect, 0, "nothing left for late replies to answer: a reply is its word's again"}}},
        {"a reply handed to a word given up may be a late one of a word before it",
         {{S::Burst, 3}, {S::Wait, 1500}, {S::Burst, 2}, {S::Wait, 1000}, {S::Replies, 1},
          {S::Expect, 4, "one place, the oldest"}}},
        {"a frame granted while late replies come",
         {{S::Burst, 5}, {S::Wait, 1500}, {S::Replies, 1}, {S::Frame}, {S::Replies, 1},
          {S::Expect, 4, "the frame's reply may be the burst's: one place only"}}},
        {"status packets of polls",
         {{S::Poll, 8},
          {S::Burst, kMax - 8},
          {S::Expect, kMax, "eight polls take eight places"},
          {S::Status, 8},
          {S::Expect, kMax - 8},
          {S::Replies, kMax - 8},
          {S::Expect, 0}}},
        {"a status packet shows the words written before its poll lost",
         {{S::Burst, 3}, {S::Poll}, {S::Burst, 2}, {S::Status}, {S::Expect, 2}}},
        {"a word's reply shows the polls before it lost",
         {{S::Poll, 2}, {S::Burst, 1}, {S::Poll}, {S::Replies, 1}, {S::Expect, 1}}},
        {"a status packet answers the oldest poll of its command: a lost one of another command frees its place",
         {{S::Poll, 1, "", 1}, {S::Poll, 1, "", 5}, {S::Poll, 1, "", 1},
          {S::Status, 1, "", 5},
          {S::Expect, 1, "the first poll's status was lost; the third's is still owed"},
          {S::Status, 1, "", 1},
          {S::Expect, 0}}},
        {"a status packet of a command nobody polled answers nothing",
         {{S::Poll, 1, "", 1}, {S::Status, 1, "", 2}, {S::Expect, 1}}},
        {"echoed frames: an echo answers the oldest, a word's reply the ones before its word",
         {{S::Echoed, 2},
          {S::Burst, 5},
          {S::Echoed, 1},
          {S::Expect, 8},
          {S::Echoes, 1},
          {S::Expect, 7},
          {S::Replies, 5},
          {S::Expect, 1, "the second echo was lost: it came before the words' replies"},
          {S::Echoes, 1},
          {S::Expect, 0}}},
        {"an echo shows the words written before its frame lost",
         {{S::Burst, 3}, {S::Echoed}, {S::Burst, 2}, {S::Echoes}, {S::Expect, 2}}},
        {"an empty packet answers nothing",
         {{S::Echoed}, {S::Poll}, {S::Burst, 1}, {S::Empty, 3}, {S::Expect, 3}}},
        {"the dongle reconnected",
         {{S::Poll, 2}, {S::Burst, 10}, {S::Wait, 1500}, {S::Clear}, {S::Expect, 0}, {S::Burst, kMax},
          {S::Expect, kMax}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRoomSteps(c.steps);
    }
}

// A sender that waits for room while places of packets no longer owed are taken writes a probe:
// a version request, whose answer comes after their replies, late or lost, frees the places of
// everything before it, and is told apart from every other reply (a status packet that comes
// meanwhile is a poll's, never the probe's). Not while the places are of words still owed
// (their replies free them), not while a version request is on its way, and once more a while
// after one could not be written.
TEST(OwedWords, AProbeTellsTheLostRepliesFromTheLateOnes)
{
    enum Fill { WordsGivenUp, WordsOwed, Polls, PollsJustWritten };
    struct Case
    {
        const char* what;
        Fill fill;
        bool written;        // the writer could write the probe
        int probes;          // asked for, over two waits
        int probesLater;     // ... and over a wait kProbeRetry later
        std::size_t left;    // places once the status packet of a poll and the probe's answer came
    };
    const Case cases[] = {
        {"places of words given up", WordsGivenUp, true, 1, 1, 0},
        {"places of polls unanswered for long: their status packets may be lost", Polls, true, 1, 1, 0},
        {"places of polls just written", PollsJustWritten, true, 0, 1, 0},
        {"places of words still owed", WordsOwed, true, 0, 0, kMax},
        {"no probe could be written", WordsGivenUp, false, 1, 2, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        OwedWords q(clock.Fn());
        int probes = 0;
        q.SetProbe([&] {
            ++probes;
            if (c.written)
                q.ProbeWritten();
            return c.written;
        });
        for (std::size_t i = 0; i < kMax; ++i) {
            if (c.fill == Polls || c.fill == PollsJustWritten)
                ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Status, false, 5));
            else
                ASSERT_TRUE(GoesNow(q, Owner{&kHost, 0}));
        }
        if (c.fill == WordsGivenUp || c.fill == Polls)
            clock.now += 1500ms;
        const auto waitOnce = [&] {
            OwedWords::Turn turn(q, {16, false, Owner{&kView, 1}, 1000ms}, kAtOnce);
            EXPECT_FALSE(turn.Granted());
        };
        waitOnce();
        waitOnce();
        EXPECT_EQ(probes, c.probes);
        clock.now += OwedWords::kProbeRetry;
        waitOnce();
        EXPECT_EQ(probes, c.probesLater) << "tried again only when none is on its way";
        const auto route = [&](OwedWords::Reply kind, std::uint8_t code) {
            return q.Route([kind](std::optional<std::uint32_t>) { return kind; }, 0, 0, code);
        };
        EXPECT_NE(route(OwedWords::Reply::Status, 5), AnswerTag::Probe()) << "a poll's status packet";
        const std::uint32_t tag = route(OwedWords::Reply::Version, 0);
        EXPECT_EQ(tag == AnswerTag::Probe(), c.written && c.probesLater > 0) << "the probe's answer is tagged as such";
        EXPECT_EQ(q.InTheDongle(), c.left);
    }
}

// No word is granted while the places counted are as many as the dongle may hold, whoever's
// they are.
TEST(OwedWords, NoWordGoesWhileTheDongleMayBeFull)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner burst{&kHost, 0}, read{&kView, 1};
    for (std::size_t i = 0; i + 1 < kMax; ++i)
        ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Status, false, 5));
    ASSERT_TRUE(GoesNow(q, burst));
    EXPECT_FALSE(GoesNow(q, burst)) << "as many places as may be taken";
    clock.now += 1500ms;
    EXPECT_FALSE(GoesNow(q, read)) << "the burst's word given up may only be late";
    q.Route([](std::optional<std::uint32_t>) { return OwedWords::Reply::Status; }, 0, 0, 5);
    EXPECT_TRUE(GoesNow(q, read));
}

// A poll or an echoed frame goes only while there is room, like a word: it takes its place at
// once or not at all, a sender that can wait for room does so until a reply frees one or it is
// stopped, and a place whose write failed is given back.
TEST(OwedWords, NoPollOrEchoedFrameGoesWhileTheDongleMayBeFull)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner burst{&kHost, 0};
    for (std::size_t i = 0; i + 1 < kMax; ++i)
        ASSERT_TRUE(GoesNow(q, burst));
    ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Status));
    EXPECT_EQ(q.InTheDongle(), kMax);
    EXPECT_FALSE(q.TakePlace(OwedWords::Reply::Status)) << "as many places as may be taken";
    EXPECT_FALSE(q.TakePlace(OwedWords::Reply::Echo));
    EXPECT_FALSE(GoesNow(q, burst)) << "the poll's place counts for words too";

    std::atomic<bool> stop{false};
    auto stopped = std::async(std::launch::async, [&] { return q.WaitForRoom([&] { return stop.load(); }); });
    auto freed = std::async(std::launch::async, [&] { return q.WaitForRoom([] { return false; }); });
    EXPECT_EQ(stopped.wait_for(50ms), std::future_status::timeout) << "no room yet";
    stop = true;
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(stopped.get()) << "its sender was stopped";
    EXPECT_EQ(freed.wait_for(0ms), std::future_status::timeout);
    q.Route([](std::optional<std::uint32_t>) { return OwedWords::Reply::Word; }, 16, q.LastWritten());
    ASSERT_EQ(freed.wait_for(10s), std::future_status::ready) << "a word's reply frees a place";
    EXPECT_TRUE(freed.get());
    EXPECT_FALSE(GoesNow(q, burst)) << "the place freed is kept for the frame that waited for it";

    ASSERT_TRUE(q.TakePlace(OwedWords::Reply::Echo, true));
    EXPECT_FALSE(q.TakePlace(OwedWords::Reply::Echo));
    q.PlaceNotUsed(OwedWords::Reply::Echo);
    EXPECT_EQ(q.InTheDongle(), kMax - 1) << "its write failed";
    EXPECT_TRUE(q.TakePlace(OwedWords::Reply::Echo));
}

// A reply is judged by when it arrived, not by when it was routed: one that arrived before a
// burst's words went out is not the dongle answering them, and their late replies keep room.
TEST(OwedWords, AReplyRoutedAfterABurstWentOutDoesNotAnswerIt)
{
    FakeClock clock;
    OwedWords q(clock.Fn());
    const Owner burst{&kHost, 0};
    ASSERT_TRUE(GoesNow(q, burst));
    const std::uint64_t arrived = q.LastWritten(); // its reply arrives now
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(GoesNow(q, burst));
    EXPECT_NE(Answered(q, 16, arrived), 0u);
    clock.now += 1500ms;
    EXPECT_EQ(q.InTheDongle(), 3u);
    EXPECT_EQ(q.Size(), 0u) << "given up and drained";
}

// The frame falls far behind: of the answers kept, those nobody waits for go first, the newest
// among them (only when every answer is a sender's the oldest goes, see above). What the
// forgotten answer told reaches the frame all the same, and its tag still gives its length.
TEST(OwedWords, AnAnswerNobodyWaitsForGoesBeforeAnyASenderWaitsForEvenTheNewest)
{
    OwedWords q;
    std::uint64_t number = 0;
    const auto hand = [&](bool hostWord) { return q.Hand(OwedWords::Answer{++number, 16, hostWord}); };
    std::vector<std::uint32_t> waited;
    for (std::size_t i = 0; i < OwedWords::kMaxAnswers; ++i)
        waited.push_back(hand(false));
    const std::uint32_t host = hand(true);
    EXPECT_EQ(q.Collect(host), std::nullopt) << "nobody waited for it";
    EXPECT_EQ(AnswerTag::LengthOf(host), 16u) << "its reply is still unpacked as long as its word";
    const auto first = q.Collect(waited.front());
    ASSERT_TRUE(first) << "the oldest a sender waits for is kept";
    EXPECT_EQ(first->number, 1u);
    const auto last = q.Collect(waited.back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, OwedWords::kMaxAnswers);
    EXPECT_EQ(last->settled, number) << "the host word's is over, as the forgotten answer told";
}

// The whole program stood still (a loaded machine, a debugger) past a word's bound and drain,
// and its reply reached the reader meanwhile, which had not taken it in yet. A time counts as
// passed only once the reader has taken in what came before it: nothing is given up and no
// other sender's word goes until then, the reply goes to its own word, and a reply that came
// after the word was given up is nobody's, however late the reader routes it. A sender waiting
// for the wire goes on once the reader has caught up.
TEST(OwedWords, ATimeCountsAsPassedOnlyOnceTheReaderHasTakenInWhatCameBeforeIt)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds arrived; // the reply, after the word's write (none: lost)
        std::chrono::milliseconds senderGaveUp; // its sender's own bound (0: it keeps waiting)
    };
    const Case cases[] = {
        {"the reply came during the pause, before the bound", 700ms, 0ms},
        {"the reply came during the pause, after its sender gave up", 1200ms, 1000ms},
        {"the reply was lost", std::chrono::milliseconds::max(), 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wire = std::make_shared<Wire>();
        OwedWords& q = wire->q;
        const FakeClock::TimePoint start = wire->clock.now;
        auto readerAt = std::make_shared<std::atomic<FakeClock::Duration::rep>>(start.time_since_epoch().count());
        q.SetCaughtUp([readerAt] { return FakeClock::TimePoint(FakeClock::Duration(readerAt->load())); });
        const auto readerTo = [&](FakeClock::TimePoint t) { *readerAt = t.time_since_epoch().count(); };
        const Owner read{&kView, 1}, sequence{&kSequence, 2};
        ASSERT_TRUE(GoesNow(q, read));
        const std::uint64_t word = q.LastWritten();
        if (c.senderGaveUp.count() != 0) {
            wire->clock.now = start + c.senderGaveUp;
            readerTo(wire->clock.now);
            q.GiveUp(word);
        }
        // Paused: two seconds pass on the wall's clock while the reader stands where the reply
        // came (or, for a lost reply, where the pause began).
        wire->clock.now = start + 2000ms;
        const bool lost = c.arrived == std::chrono::milliseconds::max();
        readerTo(start + (lost ? std::max(c.senderGaveUp, 500ms) : c.arrived));
        Waiter waiter(wire, sequence, [] { return false; });
        ASSERT_TRUE(Eventually([&] { return q.Waiting() == 1; }));
        EXPECT_FALSE(GoesNow(q, Owner{&kView, 3})) << "the read's word is still owed or draining";
        EXPECT_EQ(q.Size(), 1u);
        EXPECT_FALSE(waiter.Number()) << "the sequence waits";
        if (!lost) {
            EXPECT_EQ(Answered(q, 16, word), c.senderGaveUp.count() == 0 ? word : 0u) << "the reply the reader took in";
        }
        readerTo(wire->clock.now);
        ASSERT_TRUE(waiter.Ends()) << "the reader caught up";
        EXPECT_EQ(waiter.Number(), word + 1);
        EXPECT_EQ(Answered(q, 16, word + 1), word + 1) << "the sequence's reply is its own";
    }
}
