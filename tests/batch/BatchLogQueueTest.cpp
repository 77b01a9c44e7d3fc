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
    void sent(std::uint64_t number, std::uint64_t value)
    {
        const auto bits = bitsOf(value, 8);
        queue.WordSent(number, bits.data(), 8);
    }
    void replied(std::uint64_t number, std::uint64_t value)
    {
        const auto bits = bitsOf(value, 8);
        queue.Replied(number, bits.data(), 8);
    }
    QStringList take()
    {
        QStringList taken;
        queue.TakeAll([&](const char* text, int length) { taken << QString::fromUtf8(text, length); });
        return taken;
    }

    BatchLogQueue queue;
    std::atomic<bool> logging{true};
    int wakes = 0;
};
} // namespace

// A word's lot is decided as it goes out; its reply follows it, also when the run has ended by
// the time the reply is handled; replies of words not logged are logged only while the run goes.
TEST_F(QueueFixture, ARepliesFollowsItsWordDecidedAsTheWordWentOut)
{
    logging = false;
    sent(1, 0x01); // before the run
    logging = true;
    queue.Line(QStringLiteral("Reset"));
    sent(2, 0x02);
    sent(3, 0x03);
    replied(1, 0x01); // its word was not logged, but the run goes on: logged
    logging = false;  // Stop, with the two replies still to be handled
    replied(2, 0x12);
    replied(0, 0x13); // the frame lost track of its word: the oldest awaited one
    replied(4, 0x14); // a word of after the run
    replied(0, 0x15);
    EXPECT_EQ(take(), QStringList({"Reset", "0x02 Sent", "0x03 Sent", "0x01 Received", "0x12 Received",
                                   "0x13 Received"}));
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
    // The same with the reply of an earlier word unnumbered.
    sent(7, 0x07);
    queue.Clear();
    replied(0, 0x17);
    sent(8, 0x08);
    replied(8, 0x18);
    EXPECT_EQ(take(), QStringList({"0x08 Sent", "0x18 Received"}));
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
