#include "GuiNotifier.h"
#include "RecordingNotifier.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Answers whatever modal box the interface thread shows, noting its text and thread.
struct BoxCloser
{
    QStringList texts;
    bool allOnInterfaceThread = true;
    QTimer timer;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    BoxCloser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            allOnInterfaceThread = allOnInterfaceThread && QThread::currentThread() == qApp->thread() &&
                                   box->thread() == qApp->thread();
            box->done(box->button(answer) ? answer : QMessageBox::Ok);
        });
        timer.start();
    }
};

// Runs `work` on a worker thread while the interface thread keeps handling events.
void runOnWorker(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!done)
        loop.exec();
    worker.join();
}
} // namespace

TEST(GuiNotifier, WorkerNoticesAreShownOnTheInterfaceThreadAndWaitedFor)
{
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    BoxCloser closer;
    closer.answer = QMessageBox::Yes;

    bool answer = false;
    runOnWorker([&] {
        userNotifier().message(QStringLiteral("Failed to send SPI word."));
        answer = userNotifier().question(QStringLiteral("Pause?"));
        userNotifier().timedNotice(QStringLiteral("The SPI dongle was connected"), QStringLiteral("Tambor"), 60000);
    });
    EXPECT_EQ(closer.texts, (QStringList{"Failed to send SPI word.", "Pause?", "The SPI dongle was connected"}));
    EXPECT_TRUE(closer.allOnInterfaceThread);
    EXPECT_TRUE(answer);
}

TEST(GuiNotifier, TimedNoticeClosesItselfOnAnyThread)
{
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    runOnWorker([&] { userNotifier().timedNotice(QStringLiteral("Bye"), QStringLiteral("Tambor"), 20); });
    gui.timedNotice(QStringLiteral("Bye"), QStringLiteral("Tambor"), 20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {
// Waits (without handling events) until n workers wait for a window.
bool waitForWaitingWorkers(int n)
{
    return spinUntil([n] { return GuiNotifier::waitingWorkers() == n; }, 10000);
}
} // namespace

TEST(GuiNotifier, JoiningAWorkerThatWaitsForABoxDoesNotHang)
{
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    std::atomic<int> answers{0};
    bool paused = true;
    NoticeResult okCancel = NoticeResult::Ok;
    // The worker asks while the interface thread is busy; the interface thread then stops it
    // and joins without handling events, as at shut-down.
    std::thread worker([&] {
        paused = userNotifier().question(QStringLiteral("Pause?"));
        ++answers;
        // Asked while the interface thread still joins: answered at once as well.
        okCancel = userNotifier().messageBox(QStringLiteral("Go on?"), NoticeIcon::Question,
                                             NoticeButtons::OkCancel, QStringLiteral("Tambor"));
        ++answers;
    });
    ASSERT_TRUE(waitForWaitingWorkers(1));
    {
        DismissWorkerPrompts dismiss;
        worker.join();
    }
    EXPECT_EQ(answers.load(), 2);
    EXPECT_FALSE(paused);
    EXPECT_EQ(okCancel, NoticeResult::Cancel);
    EXPECT_EQ(GuiNotifier::waitingWorkers(), 0);
    // The dismissed request left nothing queued behind that would pop up later.
    BoxCloser closer;
    QCoreApplication::processEvents();
    EXPECT_TRUE(closer.texts.isEmpty());

    // Once the scope is gone, workers' boxes are shown again.
    closer.answer = QMessageBox::Yes;
    bool again = false;
    runOnWorker([&] { again = userNotifier().question(QStringLiteral("Again?")); });
    EXPECT_TRUE(again);
    EXPECT_EQ(closer.texts, QStringList{QStringLiteral("Again?")});
}

TEST(GuiNotifier, JoiningFromInsideTheWorkersOwnBoxDoesNotHang)
{
    // A stop (a timer, a shut-down signal) handled while the worker's box is up.
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    bool answer = true;
    std::thread worker([&] { answer = userNotifier().question(QStringLiteral("Pause?")); });
    bool joined = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        {
            DismissWorkerPrompts dismiss;
            worker.join();
        }
        joined = true;
        box->done(QMessageBox::Yes); // too late to count
    });
    poll.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!joined && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(joined);
    EXPECT_FALSE(answer);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(GuiNotifier, ARequestThrownAwayUnreadEndsTheWorkersWait)
{
    // What happens to queued calls when the application object goes away.
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    QString chosen = QStringLiteral("unchanged");
    std::atomic<bool> done{false};
    std::thread worker([&] {
        chosen = userNotifier().openFileName(QStringLiteral("Open"), QString(), QString());
        done = true;
    });
    ASSERT_TRUE(waitForWaitingWorkers(1));
    // The worker counts as waiting a moment before its request is posted: keep throwing queued
    // calls away until the one it waits for went too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(chosen, QString());
}

TEST(GuiNotifier, DismissedAnswers)
{
    EXPECT_EQ(GuiNotifier::dismissedAnswer(NoticeButtons::Ok), NoticeResult::Ok);
    EXPECT_EQ(GuiNotifier::dismissedAnswer(NoticeButtons::OkCancel), NoticeResult::Cancel);
    EXPECT_EQ(GuiNotifier::dismissedAnswer(NoticeButtons::YesNo), NoticeResult::No);
    EXPECT_EQ(GuiNotifier::dismissedAnswer(NoticeButtons::YesNoCancel), NoticeResult::Cancel);
}

TEST(RecordingNotifier, RecordsFromWorkersAndAnswersFromTheScript)
{
    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    rec.queueAnswer(NoticeResult::No);
    bool first = true, second = false;
    std::thread worker([&] {
        first = userNotifier().question(QStringLiteral("One?"));
        second = userNotifier().question(QStringLiteral("Two?"));
    });
    ASSERT_TRUE(rec.waitForCount(2, 5000));
    worker.join();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second); // script used up: the default answer
    EXPECT_EQ(rec.texts(), (QStringList{"One?", "Two?"}));
    EXPECT_EQ(rec.entries()[0].caption, QStringLiteral("Tambor"));
}

TEST(RecordingNotifier, StandingAnswersGoByWhatIsAskedWheneverItComes)
{
    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    rec.answerWhenAsked(QStringLiteral("update it now"), NoticeResult::No);
    rec.queueAnswer(NoticeResult::Cancel);
    // The offer comes first, unforeseen: the queued answer is kept for the box it was meant for.
    EXPECT_EQ(rec.messageBox(QStringLiteral("Do you want to update it now?"), NoticeIcon::Question, NoticeButtons::YesNo,
                             QStringLiteral("Tambor")),
              NoticeResult::No);
    EXPECT_EQ(rec.messageBox(QStringLiteral("Save changes?"), NoticeIcon::Question, NoticeButtons::YesNoCancel,
                             QStringLiteral("Tambor")),
              NoticeResult::Cancel);
    // A standing answer outlives clear() and answers as often as it is asked.
    rec.clear();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(userNotifier().question(QStringLiteral("The firmware may need to be updated. Do you want to update it now?")));
    EXPECT_TRUE(userNotifier().question(QStringLiteral("Replace it?"))); // nothing scripted: the default
    EXPECT_EQ(rec.count(), 3);
}
