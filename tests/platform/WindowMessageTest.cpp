/*
 * Checks how window messages reach a CMessageTarget. A send on the receiver's own thread calls its
 * WindowProc at once and returns its result. Sends and posts from another thread are queued as
 * events, and DispatchWindowMessage hands them to WindowProc when the receiver's thread processes
 * events. Queued messages carry their own copy of any data, keep one order across posts and sends,
 * do not make the sender wait, pass lParam 0 when there is no data, and are dropped with their
 * payload when the receiver is deleted.
 */
#include "TestHelpers.h"
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
struct Received
{
    UINT message;
    WPARAM wParam;
    QByteArray data;
    Qt::HANDLE thread;
};

// Records each message with a copy of its WM_SPI_DATA bytes and the thread it ran on, and answers
// wParam + 1 so the caller's result shows it came from here, e.g. wParam 3 gives 4.
class Receiver : public QObject, public CMessageTarget
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        QByteArray data;
        if (message == WM_SPI_DATA && lParam)
            data = QByteArray(reinterpret_cast<const char*>(lParam), qsizetype(wParam));
        received.push_back({message, wParam, data, QThread::currentThreadId()});
        return LRESULT(wParam) + 1;
    }
    // Queued messages arrive as events; when DispatchWindowMessage handles one it returns true,
    // and any other event goes on to QObject.
    bool event(QEvent* e) override
    {
        if (DispatchWindowMessage(this, e))
            return true;
        return QObject::event(e);
    }
    std::vector<Received> received;
};

// Processes events in slices of at most 10 ms until done() holds, giving up after 1000 slices so a
// lost message fails the next assertion instead of hanging.
void drainEvents(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

TEST(WindowMessage, SendOnOwnThreadIsDirectCallWithResult)
{
    Receiver r;
    const char bytes[] = {1, 0, 1};
    // Same thread: WindowProc runs inside the call, so the result and the record exist without
    // processing any events.
    EXPECT_EQ(SendMessageData(&r, WM_SPI_DATA, 3, bytes, 3), 4);
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].data, QByteArray(bytes, 3));
    EXPECT_EQ(SendMessage(&r, WM_SET_WORD_FORMAT, 16, 0), 17);
    EXPECT_EQ(r.received.size(), 2u);
}

TEST(WindowMessage, CrossThreadSendsArriveInOrderWithOwnedCopies)
{
    Receiver r;
    constexpr int count = 200;
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            QByteArray buffer(4, char(i));
            // The sender's buffer dies right after the call: the receiver must see a copy.
            SendMessageData(&r, WM_SPI_DATA, 4, buffer.constData(), 4);
            buffer.fill(char(0xEE));
        }
    });
    // The worker is joined before any event is processed here, so a cross-thread send that waited
    // for delivery would never return.
    worker.join();
    drainEvents([&] { return r.received.size() == count; });
    ASSERT_EQ(r.received.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(r.received[i].data, QByteArray(4, char(i))) << i;
        EXPECT_EQ(r.received[i].thread, QThread::currentThreadId());
    }
}

TEST(WindowMessage, PostedTextIsDeliveredAsOwnedString)
{
    struct TextReceiver : QObject, CMessageTarget
    {
        QString got;
        LRESULT WindowProc(UINT, WPARAM, LPARAM lParam) override
        {
            got = *reinterpret_cast<const QString*>(lParam);
            return 0;
        }
        bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QObject::event(e); }
    } r;
    PostMessageText(&r, WM_LOAD_COMMAND_FILE, 0, QStringLiteral("/tmp/list.txt"));
    drainEvents([&] { return !r.got.isEmpty(); });
    EXPECT_EQ(r.got, QStringLiteral("/tmp/list.txt"));
}

TEST(WindowMessage, WorkerStoppedWhilePostingNeverBlocks)
{
    // The receiver's thread never processes events while the worker posts and is stopped:
    // posting must not wait for it.
    Receiver r;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread worker([&] {
        while (!stop) {
            const char b = 1;
            SendMessageData(&r, WM_SPI_DATA, 1, &b, 1);
            ++posted;
        }
    });
    // Without handling events: a post that waited for the receiver would stay short of 50.
    const bool went = spinUntil([&] { return posted >= 50; }, 20000);
    EXPECT_TRUE(went) << "posting waited for the receiver";
    stop = true;
    if (!went)
        drainEvents([] { return false; }); // so that the worker ends at all
    worker.join();
    // The worker may send a few more after stop is set, so the count to wait for is read after the
    // join.
    drainEvents([&] { return int(r.received.size()) == posted.load(); });
    EXPECT_EQ(int(r.received.size()), posted.load());
}

TEST(WindowMessage, NoDataArrivesAsNullFromAnyThread)
{
    struct NullCheck : QObject, CMessageTarget
    {
        std::vector<LPARAM> seen;
        LRESULT WindowProc(UINT, WPARAM, LPARAM lParam) override
        {
            seen.push_back(lParam);
            return 0;
        }
        bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QObject::event(e); }
    } r;
    // A receiver reading wParam bytes from a non-null lParam must not get an empty buffer's
    // address when the sender had no data.
    SendMessageData(&r, WM_SPI_DATA, 5, nullptr, 5);
    std::thread worker([&] {
        SendMessageData(&r, WM_SPI_DATA, 5, nullptr, 5);
        PostMessageData(&r, WM_SPI_DATA, 5, QByteArray());
    });
    worker.join();
    drainEvents([&] { return r.seen.size() == 3; });
    // Same-thread send, cross-thread send and a post of an empty QByteArray must each give lParam
    // 0.
    EXPECT_EQ(r.seen, (std::vector<LPARAM>{0, 0, 0}));
}

TEST(WindowMessage, PostsToADeletedReceiverAreDroppedWithTheirPayload)
{
    auto* r = new Receiver;
    const QByteArray payload(64, '\x01');
    // Three messages wait for r: a post without data, a post sharing payload's buffer, and a
    // cross-thread send whose bytes are copied.
    PostMessage(r, WM_SELECT_SPI_PORT, 1, 0);
    PostMessageData(r, WM_SPI_DATA, 64, payload);
    std::thread worker([&] { SendMessageData(r, WM_SPI_DATA, 3, "abc", 3); });
    worker.join();
    EXPECT_FALSE(payload.isDetached()); // shared with the queued message
    delete r; // under ASan, a delivery to the deleted receiver would show here
    QCoreApplication::processEvents();
    EXPECT_TRUE(payload.isDetached()); // the queued copy went with the receiver
}

TEST(WindowMessage, PostsAndCrossThreadSendsKeepOneOrder)
{
    Receiver r;
    std::thread worker([&] {
        for (WPARAM i = 0; i < 30; ++i) {
            // Index 0 is posted, 1 sent without data, 2 sent with a byte, and so on, so any
            // separate queue per kind would break the order of wParam 0 to 29.
            if (i % 3 == 0)
                PostMessage(&r, WM_SET_WORD_FORMAT, i, 0);
            else if (i % 3 == 1)
                SendMessage(&r, WM_SET_WORD_FORMAT, i, 0);
            else
                SendMessageData(&r, WM_SPI_WORD_SENT, i, "x", 1);
        }
    });
    worker.join();
    drainEvents([&] { return r.received.size() == 30; });
    ASSERT_EQ(r.received.size(), 30u);
    for (WPARAM i = 0; i < 30; ++i)
        EXPECT_EQ(r.received[i].wParam, i);
}
