// The lengths of words still owed a reply, as the frame takes them.

#include "ReplyLengthQueue.h"

#include <gtest/gtest.h>

TEST(ReplyLengthQueue, OldestFirstWithdrawnOnFailureAndResynchronisedByTheEcho)
{
    ReplyLengthQueue q;
    EXPECT_FALSE(q.Next());
    EXPECT_FALSE(q.Take(16));

    q.Push(32);
    const auto failed = q.Push(16);
    q.Push(24);
    q.Withdraw(failed); // that write never went out
    EXPECT_EQ(q.Next(), 32u);
    EXPECT_EQ(q.Take(0), 32u); // no echo: the oldest
    EXPECT_EQ(q.Take(24), 24u);
    EXPECT_EQ(q.Size(), 0u);

    // An echo that matches the oldest entry, or none within reach, takes the oldest.
    q.Push(16);
    q.Push(32);
    EXPECT_EQ(q.Take(16), 16u);
    EXPECT_EQ(q.Take(8), 32u);

    // Replies of the first two were lost: the echo finds the third.
    for (std::uint32_t length : {16u, 16u, 32u, 16u})
        q.Push(length);
    EXPECT_EQ(q.Take(32), 32u);
    EXPECT_EQ(q.Size(), 1u);
    q.Clear();
    EXPECT_EQ(q.Size(), 0u);

    // Replies that never come do not pile up without end.
    for (std::size_t i = 0; i < ReplyLengthQueue::kMaxOwed + 10; ++i)
        q.Push(16);
    EXPECT_EQ(q.Size(), ReplyLengthQueue::kMaxOwed);
}
