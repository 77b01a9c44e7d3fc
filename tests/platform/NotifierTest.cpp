#include "GuiNotifier.h"
#include "RecordingNotifier.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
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
