// The pollers of the plug-in views: one run at a time, steps at the delays they ask for,
// nothing once stopped or gone.

#include "ManualPollTimer.h"
#include "Poller.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A poller whose steps are counted and whose clock the test turns.
struct CountingPoller
{
    explicit CountingPoller(std::function<int(int)> delays = [](int) { return 500; })
        : poller([this, delays] { return delays(++steps); })
    {
        auto manual = std::make_unique<ManualPollTimer>();
        timer = manual.get();
        poller.SetTimer(std::move(manual));
    }
    int steps = 0;
    Poller poller;
    ManualPollTimer* timer = nullptr;
};
} // namespace

TEST(Poller, RunsItsStepsAtTheDelaysTheyAskForOneRunAtATime)
{
    CountingPoller p([](int step) { return step == 1 ? 100 : 500; });
    EXPECT_FALSE(p.timer->Fire()) << "nothing is due before Start";
    ASSERT_TRUE(p.poller.Start());
    EXPECT_EQ(p.steps, 0) << "the first step waits for the event loop";
    EXPECT_EQ(p.timer->Delay(), 0);
    EXPECT_FALSE(p.poller.Start()) << "a second run is never started beside the first";

    ASSERT_TRUE(p.timer->Fire());
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(p.timer->Delay(), 100);
    ASSERT_TRUE(p.timer->Fire());
    EXPECT_EQ(p.timer->Delay(), 500);
    ASSERT_TRUE(p.timer->Fire());
    EXPECT_EQ(p.steps, 3);

    // Stopped: nothing more is due; a new run starts at once again.
    p.poller.Stop();
    EXPECT_FALSE(p.poller.Running());
    EXPECT_FALSE(p.timer->Fire());
    ASSERT_TRUE(p.poller.Start());
    EXPECT_EQ(p.timer->Delay(), 0);
    ASSERT_TRUE(p.timer->Fire());
    EXPECT_EQ(p.steps, 4);
}

TEST(Poller, AStepMayEndOrRestartTheRun)
{
    // A negative delay ends the run.
    CountingPoller ending([](int step) { return step == 2 ? -1 : 50; });
    ending.poller.Start();
    ending.timer->Fire();
    ending.timer->Fire();
    EXPECT_FALSE(ending.poller.Running());
    EXPECT_FALSE(ending.timer->Fire());

    // A step that stops its own poller (its view was hidden meanwhile) is not re-armed; one
    // that stops and starts it again leaves the new run's first step due.
    Poller* self = nullptr;
    int calls = 0;
    bool restart = false;
    Poller poller([&] {
        ++calls;
        self->Stop();
        if (restart)
            self->Start();
        return 500;
    });
    self = &poller;
    auto manual = std::make_unique<ManualPollTimer>();
    ManualPollTimer* timer = manual.get();
    poller.SetTimer(std::move(manual));
    poller.Start();
    timer->Fire();
    EXPECT_FALSE(poller.Running());
    EXPECT_FALSE(timer->Fire());
    restart = true;
    poller.Start();
    timer->Fire();
    EXPECT_TRUE(poller.Running());
    EXPECT_EQ(timer->Delay(), 0);
    EXPECT_EQ(calls, 2);
}

TEST(PollTimer, AZeroDelayCallComesAfterWhatWasPostedAndAStopCancelsIt)
{
    QStringList order;
    QObject receiver;
    PollTimer timer;
    QMetaObject::invokeMethod(&receiver, [&] { order << "posted"; }, Qt::QueuedConnection);
    timer.Start(0, [&] { order << "due"; });
    EXPECT_TRUE(order.isEmpty()) << "never inside Start";
    EXPECT_TRUE(timer.Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{"posted", "due"}));
    EXPECT_FALSE(timer.Active());

    // Stopped, or replaced by a later Start, before the loop came round: no call.
    order.clear();
    timer.Start(0, [&] { order << "stopped"; });
    timer.Stop();
    timer.Start(0, [&] { order << "first"; });
    timer.Start(0, [&] { order << "second"; });
    QCoreApplication::processEvents();
    EXPECT_EQ(order, QStringList{"second"});

    // A poller that is gone leaves nothing behind to run.
    int steps = 0;
    auto poller = std::make_unique<Poller>([&] { return ++steps, 0; });
    poller->Start();
    poller.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);
}
