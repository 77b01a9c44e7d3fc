#include "GenericRepeatWorker.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {
// Counts passes and lets the test wait until a number of them has run.
struct PassCounter
{
    std::mutex mutex;
    std::condition_variable changed;
    int passes = 0;

    void add()
    {
        {
            std::lock_guard lock(mutex);
            ++passes;
        }
        changed.notify_all();
    }
    bool waitFor(int n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return passes >= n; });
    }
};
} // namespace

TEST(GenericRepeatWorkerTest, RepeatsUntilStoppedAndCallsFinishedOnce)
{
    GenericRepeatWorker worker;
    PassCounter counter;
    std::atomic<int> finished{0};
    worker.start([&](StopFlag&) { counter.add(); return true; }, [&] { ++finished; });
    ASSERT_TRUE(counter.waitFor(5));
    EXPECT_TRUE(worker.isRunning());
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(finished.load(), 1);
}

TEST(GenericRepeatWorkerTest, EndsWhenAPassFailsAfterRunningAtLeastOnce)
{
    GenericRepeatWorker worker;
    PassCounter counter;
    std::atomic<bool> finished{false};
    worker.start([&](StopFlag&) { counter.add(); return false; }, [&] { finished = true; });
    ASSERT_TRUE(counter.waitFor(1));
    worker.stop();
    EXPECT_EQ(counter.passes, 1);
    EXPECT_TRUE(finished.load());

    // A stop requested before the thread gets going still lets the one pass run.
    PassCounter second;
    worker.start([&](StopFlag&) { second.add(); return true; });
    worker.stop();
    EXPECT_GE(second.passes, 1);
}

TEST(GenericRepeatWorkerTest, StopInterruptsAWaitInsideThePass)
{
    GenericRepeatWorker worker;
    PassCounter counter;
    std::atomic<bool> interrupted{false};
    worker.start([&](StopFlag& stop) {
        counter.add();
        // An hour: only the stop request can end this wait.
        if (stop.waitFor(3600 * 1000))
            interrupted = true;
        return true;
    });
    ASSERT_TRUE(counter.waitFor(1));
    worker.stop();
    EXPECT_TRUE(interrupted.load());
    EXPECT_EQ(counter.passes, 1);
}

TEST(GenericRepeatWorkerTest, StopOnTheInterfaceThreadServesAWorkerWaitingForIt)
{
    // A worker that waits for the interface thread (as for a message box) must not deadlock
    // a stop called there: stop keeps processing events until the worker is done.
    QObject target;
    GenericRepeatWorker worker;
    PassCounter counter;
    std::atomic<int> served{0};
    worker.start([&](StopFlag&) {
        counter.add();
        QMetaObject::invokeMethod(&target, [&] { ++served; }, Qt::BlockingQueuedConnection);
        return true;
    });
    ASSERT_TRUE(counter.waitFor(1));
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_GE(served.load(), 1);
}

TEST(GenericRepeatWorkerTest, StartingAgainReplacesTheRunningLoop)
{
    GenericRepeatWorker worker;
    PassCounter first, second;
    std::atomic<int> active{0}, maxActive{0};
    auto pass = [&](PassCounter& c) {
        return [&](StopFlag&) {
            const int now = ++active;
            int seen = maxActive.load();
            while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {}
            c.add();
            --active;
            return true;
        };
    };
    worker.start(pass(first));
    ASSERT_TRUE(first.waitFor(2));
    worker.start(pass(second));
    ASSERT_TRUE(second.waitFor(2));
    worker.stop();
    EXPECT_EQ(maxActive.load(), 1);
}
