// The batch log's queue: which words and replies it keeps, decided as they happen.
#include "BatchLogQueue.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
std::vector<std::uint8_t> bitsOf(std::uint64_t value, int count)
{
    std::vector<std::uint8_t> bits(std::size_t(count), 0);
    for (int i = 0; i < count && i < 64; ++i)
        bits[std::size_t(i)] = (value >> i) & 1u;
    return bits;
}

class QueueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue.SetWake([this] { ++wakes; });
        queue.SetWordLogging([this] { return logging.load(); });
    }
    // A word goes out and its write ends (`written` false: it failed).
    void sent(std::uint64_t number, std::uint64_t value, bool written = true)
    {
        const auto bits = bitsOf(value, 8);
        queue.WordSent(number, bits.data(), 8);
        queue.WordWritten(number, written);
        lastSent = number;
    }
    // A reply to word `number` (0: nobody's) arrives when words up to `mark` had gone out (by
    // default the reply's own word, or the last word sent).
    void replied(std::uint64_t number, std::uint64_t value, std::uint64_t mark = 0)
    {
        const auto bits = bitsOf(value, 8);
        queue.Replied(number, mark != 0 ? mark : std::max(number, lastSent), bits.data(), 8);
    }
    QStringList take()
    {
        QStringList taken;
        queue.TakeAll([&](const char* text, int length) { taken << QString::fromUtf8(text, length); });
        return taken;
    }

    BatchLogQueue queue;
    std::uint64_t lastSent = 0;
    std::atomic<bool> logging{true};
    int wakes = 0;
};
} // namespace

// A word's lot is decided as it goes out; its reply follows it, also when the run has ended by
// the time the reply is handled; replies of words not logged, and replies that are nobody's, are
// logged only while the run goes. The taps are wanted only while words are logged or awaited.
TEST_F(QueueFixture, ARepliesFollowsItsWordDecidedAsTheWordWentOut)
{
    logging = false;
    EXPECT_FALSE(queue.WantsWords());
    EXPECT_FALSE(queue.WantsReplies());
    sent(1, 0x01); // before the run
    logging = true;
    EXPECT_TRUE(queue.WantsWords());
    queue.Line(QStringLiteral("Reset"));
    sent(2, 0x02);
    sent(3, 0x03);
    replied(1, 0x01); // its word was not logged, but the run goes on: logged
    replied(0, 0x10); // nobody's, while the run goes on
    logging = false;  // Stop, with the two replies still to be handled
    EXPECT_TRUE(queue.WantsReplies()) << "replies of logged words are awaited";
    replied(2, 0x12);
    replied(0, 0x13); // nobody's, after the run: not 3's, though 3's reply is awaited
    replied(3, 0x23);
    EXPECT_FALSE(queue.WantsReplies());
    replied(4, 0x14); // a word of after the run
    replied(0, 0x15);
    EXPECT_EQ(take(), QStringList({"Reset", "0x02 Sent", "0x03 Sent", "0x01 Received", "0x10 Received",
                                   "0x12 Received", "0x23 Received"}));
    EXPECT_EQ(wakes, 1) << "asked once while lines kept coming to a queue not yet taken";
    sent(5, 0x05);
    EXPECT_TRUE(take().isEmpty());
}

// Clear drops the lines waiting and the replies of every word out before it, numbered or not;
// words after it and their replies come, a word whose reply never came does not hold them up.
TEST_F(QueueFixture, ClearDropsEverythingBeforeIt)
{
    queue.Line(QStringLiteral("Reset"));
    sent(1, 0x01);
    sent(2, 0x02);
    sent(3, 0x03);
    replied(1, 0x11);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    replied(2, 0x12);
    replied(3, 0x13);
    queue.Line(QStringLiteral("Status"));
    sent(4, 0x04);
    sent(5, 0x05);
    sent(6, 0x06);
    replied(5, 0x15); // 4 lost its reply
    replied(0, 0x16); // the frame lost track of its word: 6, not one of before the Clear
    EXPECT_EQ(take(), QStringList({"Status", "0x04 Sent", "0x05 Sent", "0x06 Sent", "0x15 Received", "0x16 Received"}));
    // The same with the reply of an earlier word unnumbered: it came before any word of after
    // the click went out.
    sent(7, 0x07);
    queue.Clear();
    replied(0, 0x17, 7);
    sent(8, 0x08);
    replied(8, 0x18);
    EXPECT_EQ(take(), QStringList({"0x08 Sent", "0x18 Received"}));
    // A reply that is nobody's, come after a word of after the click went out, is never taken for
    // the reply of a word of before it that was lost.
    sent(9, 0x09);
    queue.Clear();
    sent(10, 0x0A);
    replied(0, 0x1A, 10);
    replied(10, 0x2A);
    EXPECT_EQ(take(), QStringList({"0x0A Sent", "0x1A Received", "0x2A Received"}));
}

// Only what was written is logged Sent: a word whose write failed has no line and no reply is
// awaited for it, and the lines that came during its write keep their places. A reply that
// comes before its word's write has ended is still logged after its word.
TEST_F(QueueFixture, AWordWhoseWriteFailedIsNotLogged)
{
    const auto bits = bitsOf(0x05, 8);
    queue.WordSent(5, bits.data(), 8);
    queue.Line(QStringLiteral("Wait 1 ms"));
    EXPECT_TRUE(take().isEmpty()) << "the word's line waits for its write";
    queue.WordWritten(5, false);
    EXPECT_EQ(take(), QStringList({"Wait 1 ms"}));
    logging = false;
    EXPECT_FALSE(queue.WantsReplies()) << "nothing is awaited for it";
    logging = true;

    const auto six = bitsOf(0x06, 8);
    queue.WordSent(6, six.data(), 8);
    replied(6, 0x16);
    queue.WordWritten(6, true);
    EXPECT_EQ(take(), QStringList({"0x06 Sent", "0x16 Received"}));
}

// Lines from several threads keep, for each thread, the order it added them in, and every
// line comes whole.
TEST_F(QueueFixture, LinesOfSeveralThreadsKeepEachThreadsOrder)
{
    constexpr int kLines = 5000;
    std::atomic<bool> added{false};
    std::thread runner([&] {
        for (int i = 0; i < kLines; ++i) {
            queue.Line(QStringLiteral("line %1").arg(i));
            sent(std::uint64_t(i + 1), std::uint64_t(i & 0xFF));
        }
        added = true;
    });
    // Taken while the runner adds, then what is left: a lost line shows as a short list.
    QStringList taken;
    while (!added) {
        taken += take();
        std::this_thread::yield();
    }
    runner.join();
    taken += take();
    ASSERT_EQ(taken.size(), 2 * kLines);
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(taken[2 * i], QStringLiteral("line %1").arg(i));
        ASSERT_EQ(taken[2 * i + 1], QString::asprintf("0x%02X Sent", i & 0xFF));
    }
}
