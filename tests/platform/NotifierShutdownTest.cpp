#include "GuiNotifier.h"
#include "RecordingNotifier.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

// Its own program: the main event loop ends here, which lasts for the rest of the process.
TEST(GuiNotifier, AfterTheMainLoopEndsWorkersAreNotLeftWaitingForABox)
{
    GuiNotifier gui;
    ScopedNotifier scope(&gui);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QApplication::exec();

    // Shut-down: the interface thread joins a worker without handling events while the worker
    // reports a failure and asks a question.
    bool answer = true;
    std::thread worker([&] {
        userNotifier().message(QStringLiteral("Failed to send SPI word."));
        answer = userNotifier().question(QStringLiteral("Pause?"));
        userNotifier().timedNotice(QStringLiteral("The SPI dongle was disconnected"), QStringLiteral("Tambor"), 60000);
    });
    worker.join();
    EXPECT_FALSE(answer);
    EXPECT_EQ(GuiNotifier::waitingWorkers(), 0);
}
