// The pump a plug-in runs after each send: every reply already posted is handed over inside
// the send, the rest of the event loop (painting, timers, queued calls) runs at most once per
// screen refresh, not once per frame.

#include "CoalescedRefresh.h"
#include "ReplyPump.h"
#include "WindowMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>

namespace {
class Receiver : public QObject, public CMessageTarget
{
public:
    int replies = 0;
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        replies += message == WM_SPI_DATA;
        return 0;
    }

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QObject::event(e); }
};
} // namespace

TEST(ReplyPump, HandsOverEveryReplyAndRunsTheRestOfTheLoopOncePerRefresh)
{
    Receiver receiver;
    // A queued call that queues itself again counts the passes through the event loop.
    int passes = 0;
    std::function<void()> again = [&] {
        ++passes;
        QMetaObject::invokeMethod(&receiver, again, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&receiver, again, Qt::QueuedConnection);

    constexpr int kSends = 500;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < kSends; ++i) {
        ASSERT_TRUE(PostMessage(&receiver, WM_SPI_DATA, 16, 0));
        ReplyPump::Pump();
        ASSERT_EQ(receiver.replies, i + 1); // the reply was handled inside the "send"
    }
    const qint64 ms = elapsed.elapsed();
    // However slow the machine, the loop ran no more often than the screen refreshes (and at
    // least once, so the window stays alive during a long run).
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 1 + int(ms / CoalescedRefresh::kIntervalMs)) << ms << " ms";
}
