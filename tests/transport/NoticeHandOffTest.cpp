#include "NoticeHandOff.h"
#include "SimFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A number as the two bytes a notice or a reply carries.
std::array<std::uint8_t, 2> bytesOf(int n)
{
    return {std::uint8_t(n >> 8), std::uint8_t(n & 0xFF)};
}

// The hand-off as a reader's start leaves it: nothing held, no reply on its way.
NoticeHandOff& freshHandOff()
{
    NoticeHandOff::instance().ReaderStopped();
    return NoticeHandOff::instance();
}

int numberOf(const MessageRecorder::Message& m)
{
    return (std::uint8_t(m.data[0]) << 8) | std::uint8_t(m.data[1]);
}

// The reader's hand-over of reply `n`, as CDongleReader does it.
void postReply(MessageRecorder& frame, int n)
{
    NoticeHandOff& handOff = NoticeHandOff::instance();
    handOff.ReplyComing();
    const auto bytes = bytesOf(n);
    handOff.PostReply([&] { PostMessageData(&frame, WM_SPI_DATA, WPARAM(bytes.size()), bytes.data(), bytes.size()); });
}

// Lets the frame take its messages until `count` of them came (bounded).
bool deliveredAll(MessageRecorder& frame, std::size_t count)
{
    return WaitUntil([&] { return frame.All().size() >= count; }, 20000);
}

} // namespace

// A worker's word whose reply comes before its write ends: its notice goes first, its reply
// right after it, word after word.
TEST(NoticeHandOff, ANoticeGoesRightBeforeTheReplyThatTakesItAlong)
{
    NoticeHandOff& handOff = freshHandOff();
    MessageRecorder frame;
    constexpr int kWords = 200;
    std::mutex lock;
    std::condition_variable changed;
    int held = -1, replied = -1;
    std::thread reader([&] {
        for (int n = 0; n < kWords; ++n) {
            {
                std::unique_lock wait(lock);
                changed.wait(wait, [&] { return held == n; });
            }
            postReply(frame, n);
            std::lock_guard wait(lock);
            replied = n;
            changed.notify_all();
        }
    });
    for (int n = 0; n < kWords; ++n) {
        const auto bytes = bytesOf(n);
        handOff.Hold(&frame, WPARAM(bytes.size()), bytes.data(), bytes.size());
        std::unique_lock wait(lock);
        held = n;
        changed.notify_all();
        changed.wait(wait, [&] { return replied == n; });
        wait.unlock();
        handOff.WriteEnded();
    }
    reader.join();
    ASSERT_TRUE(deliveredAll(frame, 2 * kWords));
    const auto all = frame.All();
    ASSERT_EQ(all.size(), std::size_t(2 * kWords));
    for (int n = 0; n < kWords; ++n) {
        EXPECT_EQ(all[2 * n].message, UINT(WM_SPI_WORD_SENT)) << n;
        EXPECT_EQ(numberOf(all[2 * n]), n);
        EXPECT_EQ(all[2 * n + 1].message, UINT(WM_SPI_DATA)) << n;
        EXPECT_EQ(numberOf(all[2 * n + 1]), n);
    }
}

// A worker writes words while the reader hands over replies as fast as it can, each posting
// while the other holds or posts: every notice and every reply reaches the frame once, the
// notices in the order of their words and the replies in the order they came, also the notices
// whose write ended while the reader was posting.
TEST(NoticeHandOff, NoNoticeIsLostOrPassedWhileTheReaderPosts)
{
    NoticeHandOff& handOff = freshHandOff();
    MessageRecorder frame;
    constexpr int kWords = 20000;
    constexpr int kReplies = 20000;
    std::atomic<bool> go{false};
    std::thread reader([&] {
        while (!go)
            std::this_thread::yield();
        for (int n = 0; n < kReplies; ++n)
            postReply(frame, n);
    });
    go = true;
    for (int n = 0; n < kWords; ++n) {
        const auto bytes = bytesOf(n);
        handOff.Hold(&frame, WPARAM(bytes.size()), bytes.data(), bytes.size());
        handOff.WriteEnded();
    }
    reader.join();
    ASSERT_TRUE(deliveredAll(frame, kWords + kReplies)) << frame.All().size() << " messages";
    int notices = 0, replies = 0;
    for (const MessageRecorder::Message& m : frame.All()) {
        if (m.message == WM_SPI_WORD_SENT)
            ASSERT_EQ(numberOf(m), notices++) << "notices in the order of their words";
        else
            ASSERT_EQ(numberOf(m), replies++) << "replies in the order they came";
    }
    EXPECT_EQ(notices, kWords);
    EXPECT_EQ(replies, kReplies);
}

// A worker's write ends while the reader is posting a reply (the interface thread slow to
// wake): the worker does not wait for that post, and its notice goes right after it, also for
// the last word, after which nothing else comes.
TEST(NoticeHandOff, ANoticeWhoseWriteEndsWhileTheReaderPostsGoesOnceThatPostIsDone)
{
    NoticeHandOff& handOff = freshHandOff();
    MessageRecorder frame;
    constexpr int kWords = 50;
    std::mutex lock;
    std::condition_variable changed;
    int posting = -1, ended = -1;
    std::atomic<bool> workerWaited{false};
    std::thread reader([&] {
        for (int n = 0; n < kWords && !workerWaited; ++n) {
            handOff.ReplyComing();
            const auto bytes = bytesOf(n);
            handOff.PostReply([&] {
                std::unique_lock wait(lock);
                posting = n;
                changed.notify_all();
                // Bounded, so that a worker that does wait for the post fails the test rather
                // than holding it for good.
                if (!changed.wait_for(wait, std::chrono::seconds(10), [&] { return ended == n; }))
                    workerWaited = true;
                PostMessageData(&frame, WM_SPI_DATA, WPARAM(bytes.size()), bytes.data(), bytes.size());
            });
        }
    });
    for (int n = 0; n < kWords; ++n) {
        {
            std::unique_lock wait(lock);
            if (!changed.wait_for(wait, std::chrono::seconds(10), [&] { return posting == n; }))
                break;
        }
        const auto bytes = bytesOf(n);
        handOff.Hold(&frame, WPARAM(bytes.size()), bytes.data(), bytes.size());
        handOff.WriteEnded(); // returns while the reader is still posting
        std::lock_guard wait(lock);
        ended = n;
        changed.notify_all();
    }
    reader.join();
    ASSERT_FALSE(workerWaited) << "the worker waited for the reader's post";
    ASSERT_TRUE(deliveredAll(frame, 2 * kWords)) << frame.All().size() << " messages";
    const auto all = frame.All();
    for (int n = 0; n < kWords; ++n) {
        EXPECT_EQ(all[2 * n].message, UINT(WM_SPI_DATA)) << n;
        EXPECT_EQ(numberOf(all[2 * n]), n);
        EXPECT_EQ(all[2 * n + 1].message, UINT(WM_SPI_WORD_SENT)) << n;
        EXPECT_EQ(numberOf(all[2 * n + 1]), n);
    }
}
