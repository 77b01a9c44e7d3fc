// The words still owed a reply, each with its number on the wire, as the frame takes them: which
// word a reply answers, and which replies were lost on the way.

#include "FakeClock.h"
#include "ReplyLengthQueue.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The length and number of the word a reply answers; {0, 0} when it answers none.
std::pair<std::uint32_t, std::uint64_t> Taken(ReplyLengthQueue& q, std::uint32_t echo, std::uint64_t mark = 0)
{
    const auto answer = q.Take(echo, mark);
    return answer ? std::pair{answer->length, answer->number} : std::pair<std::uint32_t, std::uint64_t>{0, 0};
}

// A word written at once after it was numbered.
std::uint64_t Write(ReplyLengthQueue& q, std::uint32_t length, bool hostWord = false)
{
    const std::uint64_t number = q.Push(length, hostWord);
    q.Written(number);
    return number;
}
} // namespace

TEST(ReplyLengthQueue, OldestFirstWithdrawnOnFailureAndResynchronisedByTheEcho)
{
    ReplyLengthQueue q;
    EXPECT_FALSE(q.Next());
    EXPECT_FALSE(q.Take(16));

    const auto first = Write(q, 32);
    const auto failed = q.Push(16);
    const auto third = Write(q, 24, true);
    EXPECT_LT(first, failed);
    EXPECT_LT(failed, third);
    q.Withdraw(failed); // that write never went out
    EXPECT_EQ(q.Next(), 32u);
    EXPECT_EQ(Taken(q, 0), std::pair(32u, first)); // no echo: the oldest
    const auto answer = q.Take(24);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->number, third);
    EXPECT_TRUE(answer->hostWord);
    EXPECT_EQ(q.Size(), 0u);

    // An echo that matches the oldest entry, or none within reach, takes the oldest.
    Write(q, 16);
    const auto n32 = Write(q, 32);
    EXPECT_EQ(Taken(q, 16).first, 16u);
    EXPECT_EQ(Taken(q, 8), std::pair(32u, n32));

    // Replies of the first two were lost: the echo finds the third.
    std::uint64_t numbers[4];
    int i = 0;
    for (std::uint32_t length : {16u, 16u, 32u, 16u})
        numbers[i++] = Write(q, length);
    EXPECT_EQ(Taken(q, 32), std::pair(32u, numbers[2]));
    EXPECT_EQ(q.Size(), 1u);
    q.Clear();
    EXPECT_EQ(q.Size(), 0u);

    // Replies that never come do not pile up without end.
    for (std::size_t k = 0; k < ReplyLengthQueue::kMaxOwed + 10; ++k)
        q.Push(16);
    EXPECT_EQ(q.Size(), ReplyLengthQueue::kMaxOwed);
}

// Where a lost reply is noticed: the reply that comes answers the next word when the word
// before had been out longer than any reply takes when the next went out, and it came after
// the next went out. Words of one length, as a register view and a sequence send them.
TEST(ReplyLengthQueue, ALostReplyIsNoticedWhenTheNextWordFollowsAfterAPause)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds gap; // from the end of the first word's write to the next word
        bool markKnown;                // the reader noted the newest word at the reply's arrival
        std::uint64_t answered;        // 1: the first word, 2: the next
    };
    const Case cases[] = {
        {"a human pace: the first word's reply is lost", 30ms, true, 2},
        {"the reader's mark unknown: the same", 30ms, false, 2},
        {"a burst: the reply cannot be placed and goes to the oldest", 1ms, true, 1},
        {"just within the time a reply takes", ReplyLengthQueue::kReplyLatency, true, 1},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        ReplyLengthQueue q(clock.Fn());
        const auto first = Write(q, 32);
        clock.now += c.gap;
        const auto next = Write(q, 32);
        clock.now += 1ms;
        const auto answer = q.Take(32, c.markKnown ? next : 0);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->number, c.answered == 1 ? first : next) << c.what;
        EXPECT_EQ(q.Size(), c.answered == 1 ? 1u : 0u) << c.what;
    }
}

TEST(ReplyLengthQueue, AReplyNeverAnswersAWordWrittenAfterItArrived)
{
    FakeClock clock;
    ReplyLengthQueue q(clock.Fn());
    // The first word's reply arrived (mark 1) but is handled only after a second word went out
    // long after: it is the first word's, however late it is handled.
    const auto first = Write(q, 32);
    const std::uint64_t markAtArrival = q.LastPushed();
    clock.now += 500ms;
    const auto second = Write(q, 32);
    EXPECT_EQ(Taken(q, 32, markAtArrival), std::pair(32u, first));

    // A reply that arrived before any word still owed went out answers none of them (it came
    // after its own word was given up): it is nobody's, and the owed word stays owed.
    EXPECT_FALSE(q.Take(32, first));
    EXPECT_EQ(Taken(q, 32, second), std::pair(32u, second));

    // The echo looks no further than the words already written at the reply's arrival.
    const auto short16 = Write(q, 16);
    Write(q, 32);
    EXPECT_EQ(Taken(q, 32, short16), std::pair(16u, short16));
}

TEST(ReplyLengthQueue, TheReadersMarkTravelsInThirtyTwoBits)
{
    ReplyLengthQueue q;
    EXPECT_EQ(q.ExpandMark(0), 0u) << "0 stays unknown";
    for (int i = 0; i < 5; ++i)
        q.Push(8);
    EXPECT_EQ(q.ExpandMark(3), 3u);
    EXPECT_EQ(q.ExpandMark(5), 5u);
    // Past 2^32 words only the low 32 bits travel: the mark is the newest number with them.
    ReplyLengthQueue later(nullptr, 0x1FFFFFFFEull);
    const auto a = later.Push(8); // 0x1FFFFFFFF
    const auto b = later.Push(8); // 0x200000000
    const auto c = later.Push(8); // 0x200000001
    EXPECT_EQ(later.ExpandMark(std::uint32_t(a)), a);
    EXPECT_EQ(later.ExpandMark(std::uint32_t(b) + 1), c);
    EXPECT_EQ(later.ExpandMark(std::uint32_t(c)), c);
}
