/*
 * Tests CBatchRunner through its Ports: a fixture wires a FakeHost, a lookup into a name-to-bits
 * map, a log sink, a fake sleep and a finished counter, the default ones locking one mutex so the
 * runner and the test can both touch them. Most tests drive runPass for one pass or run(true) for
 * a continuous run, then compare host call texts, logged lines, recorded waits and notifier
 * messages. The last test uses the real worker thread through start, requestStop, waitUntilEnded
 * and join.
 */
#include "CBatchRunner.h"
#include "FakeHost.h"
#include "RecordingNotifier.h"

#include <gtest/gtest.h>

#include "TestHelpers.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace {
// Tests compare these notice texts exactly, so any change to the runner's wording shows up here as
// a failure.
const QString kNotOperational =
    QStringLiteral("The USB SPI dongle is not operational.  The batch command will now stop.");
const QString kPaused = QStringLiteral("SPI routine paused.  Click OK to continue, or click Cancel to stop.");
const QString kBadUnits = QStringLiteral("There was a problem converting the wait command units.");
const QString kBadValue = QStringLiteral("There was a problem converting the wait command value.  The wait time "
                                         "must be a number of zero or more.");

// A runner wired to recording fakes: host calls, log lines and waits (a fake clock: a wait
// returns at once and is only recorded).
class RunnerFixture : public ::testing::Test
{
protected:
    // The ScopedNotifier member installs `notifier` for the fixture's lifetime, so notices the
    // runner raises are recorded there.
    RunnerFixture() : m_scopedNotifier(&notifier) {}

    std::unique_ptr<CBatchRunner> makeRunner(CBatchRunner::Sleeper sleeper = {})
    {
        CBatchRunner::Ports ports;
        ports.host = &host;
        // Looks the name up under the mutex; a missing name gives nullopt, and the first test
        // shows such a line is skipped without a log entry.
        ports.quickCommand = [this](const QString& name) -> std::optional<BitVector> {
            std::lock_guard lock(m_mutex);
            auto it = commands.find(name);
            if (it == commands.end())
                return std::nullopt;
            return it->second;
        };
        ports.log = [this](const QString& line) {
            std::lock_guard lock(m_mutex);
            m_log << line;
            m_changed.notify_all();
        };
        // A caller's sleeper replaces the recorder; the default returns false at once, while the
        // sleeper in EmptyContinuousRunRestsBetweenPasses returns stopRequested(), so the result
        // tells whether the wait ended on a stop.
        ports.sleep = sleeper ? sleeper : [this](std::int64_t ms) {
            std::lock_guard lock(m_mutex);
            m_waits.push_back(ms);
            return false;
        };
        ports.finished = [this] {
            std::lock_guard lock(m_mutex);
            ++m_finished;
            m_changed.notify_all();
        };
        return std::make_unique<CBatchRunner>(ports);
    }

    QStringList log() const
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    std::vector<std::int64_t> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    bool waitForLog(int n)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_log.size() >= n; });
    }
    int finishedCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

    FakeHost host;
    RecordingNotifier notifier;
    // Reset is the 8-bit word 0xA5, which the host records as "word 8 10100101"; Read is the
    // 16-bit word 0x1234.
    std::map<QString, BitVector> commands{{QStringLiteral("Reset"), bitsOf(0xA5, 8)},
                                          {QStringLiteral("Read"), bitsOf(0x1234, 16)}};

private:
    ScopedNotifier m_scopedNotifier;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_log;
    std::vector<std::int64_t> m_waits;
    int m_finished = 0;
};
} // namespace

TEST_F(RunnerFixture, RunsEveryKindOfLineInOrder)
{
    host.setOutputs(0x100); // output 8 high, so clearing it shows
    auto runner = makeRunner();
    runner->setLines({"Reset", "* Set HI: 3  (Data 3)", "* Wait 1.5 s", "Unknown", "* Jump 3",
                      "* Set LO: Control 3", "* Set HI: 9", "* Wait 2 hrs", "Read", "* Set HIGH: Data 0"});
    const CBatchRunner::PassResult pass = runner->runPass();

    EXPECT_EQ(pass.end, CBatchRunner::PassEnd::Completed);
    // Outputs start at 0x100: Set HI 3 gives 108, clearing Control 3 drops bit 8 to 008, Set HI 9
    // sends 008 unchanged, and Set HIGH Data 0 gives 009.
    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "outputs 108", "outputs 008", "outputs 008",
                                         "word 16 0001001000110100", "outputs 009"}));
    // 1.5 s becomes 1500 ms and 2 hrs becomes 7,200,000 ms.
    EXPECT_EQ(waits(), std::vector<std::int64_t>({1500, 7200000}));
    // Unknown names and unknown star commands are passed over without a log entry.
    EXPECT_EQ(log(), QStringList({"Reset", "* Set HI: 3  (Data 3)", "* Wait 1.5 s", "* Set LO: Control 3",
                                  "* Set HI: 9", "* Wait 2 hrs", "Read", "* Set HIGH: Data 0"}));
    EXPECT_EQ(notifier.count(), 0);
}

TEST_F(RunnerFixture, DongleNotOperationalStopsBeforeTheFirstLine)
{
    struct Case
    {
        int dongleState;
        bool sendFailed;
    };
    // Dongle states 1 and 2, and a failed send with state 0, each count as not operational.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
        host.setDongleState(c.dongleState);
        host.setSendFailed(c.sendFailed);
        notifier.clear();
        auto runner = makeRunner();
        runner->setLines({"Reset", "* Set HI: 1"});
        // Although a continuous run is asked for, the check stops it before any line, and
        // continuousRun() reads false afterwards.
        runner->run(true);
        EXPECT_TRUE(host.calls().isEmpty());
        EXPECT_EQ(notifier.texts(), QStringList{kNotOperational});
        EXPECT_FALSE(runner->continuousRun());
    }
    // An empty list asks nothing and says nothing.
    auto runner = makeRunner();
    // The host is still in the last failing state, yet an empty list raises no notice: the count
    // stays at the one left by the loop.
    EXPECT_EQ(runner->runPass().end, CBatchRunner::PassEnd::Completed);
    EXPECT_EQ(notifier.count(), 1);
}

TEST_F(RunnerFixture, FailedSendEndsTheRunBeforeTheNextLine)
{
    host.setFailSends(true);
    auto runner = makeRunner();
    runner->setLines({"Reset", "* Set HI: 1", "Read"});
    runner->run(true);
    // Only the first word reaches the host; its failed send ends the run, so the Set HI and Read
    // lines never go out.
    EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"});
    EXPECT_EQ(notifier.texts(), QStringList{kNotOperational});
}

TEST_F(RunnerFixture, PauseAsksAndCancelEndsTheRun)
{
    auto runner = makeRunner();
    runner->setLines({"Reset", "* Pause", "Read"});
    // Answers are used in order: the first pause gets OK, the second gets Cancel.
    notifier.queueAnswer(NoticeResult::Ok);
    notifier.queueAnswer(NoticeResult::Cancel);
    runner->run(true);
    // First pass: OK goes on; second pass: Cancel ends the continuous run there.
    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "word 16 0001001000110100", "word 8 10100101"}));
    ASSERT_EQ(notifier.entries().size(), 2u);
    EXPECT_EQ(notifier.entries()[1].text, kPaused);
    EXPECT_EQ(notifier.entries()[1].buttons, NoticeButtons::OkCancel);
    // The log ends at the second "* Pause" because Cancel stops the run before its Read.
    EXPECT_EQ(log(), QStringList({"Reset", "* Pause", "Read", "Reset", "* Pause"}));
}

TEST_F(RunnerFixture, BadWaitEndsAContinuousRunWithOneMessage)
{
    const struct
    {
        const char* line;
        bool unitsMessage;
    } cases[] = {{"* Wait 5 sec", true}, {"* Wait 5", true}, {"* Wait -5 s", false}, {"* Wait nan s", false},
                 {"* Wait abc ms", false}};
    for (const auto& c : cases) {
        notifier.clear();
        auto runner = makeRunner();
        runner->setLines({"Reset", QString::fromLatin1(c.line), "Read"});
        runner->run(true);
        ASSERT_EQ(notifier.count(), 1) << c.line;
        if (c.unitsMessage)
            EXPECT_EQ(notifier.texts()[0], kBadUnits) << c.line;
        else
            EXPECT_EQ(notifier.texts()[0], kBadValue) << c.line;
    }
    // Nothing after the bad line ran, and it was never waited on.
    EXPECT_EQ(host.calls().count(QStringLiteral("word 8 10100101")), 5);
    EXPECT_FALSE(host.calls().contains(QStringLiteral("word 16 0001001000110100")));
    EXPECT_TRUE(waits().empty());
}

TEST_F(RunnerFixture, EditsDuringAPassTakeEffectInThatPass)
{
    auto runner = makeRunner();
    runner->setLines({"Reset", "Reset"});
    int sends = 0;
    // The after-send hook runs inside the pass, so the new list is read from the next line on:
    // Read, then Set HI 2, which gives outputs 004.
    host.setAfterSend([&] {
        // After the first send the second line is replaced and one is added.
        if (++sends == 1)
            runner->setLines({"Reset", "Read", "* Set HI: 2"});
    });
    runner->runPass();
    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "word 16 0001001000110100", "outputs 004"}));
}

TEST_F(RunnerFixture, LoggingDisabledStillSends)
{
    auto runner = makeRunner();
    // With logging off, words and pins still go out and the wait is still taken.
    runner->setLoggingDisabled(true);
    runner->setLines({"Reset", "* Set HI: 1", "* Wait 5 ms"});
    runner->runPass();
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "outputs 002"}));
    EXPECT_EQ(waits(), std::vector<std::int64_t>{5});
}

TEST_F(RunnerFixture, OversizedQuickCommandIsNotSentAsAnotherCode)
{
    commands[QStringLiteral("Huge")] = BitVector(252, 1); // would read as an output code
    // An empty word is neither sent nor logged, the same as the oversized one.
    commands[QStringLiteral("Empty")] = BitVector();
    auto runner = makeRunner();
    runner->setLines({"Huge", "Empty", "Reset"});
    runner->runPass();
    EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"});
    EXPECT_EQ(log(), QStringList{"Reset"});
}

TEST_F(RunnerFixture, ContinuousRunRepeatsUntilStopped)
{
    auto runner = makeRunner();
    runner->setLines({"Reset", "* Wait 1 ms"});
    int sends = 0;
    host.setAfterSend([&] {
        // The stop comes after the third send. The order is Reset, wait, Reset, wait, Reset, so
        // only two waits were recorded.
        if (++sends == 3)
            runner->requestStop();
    });
    runner->run(true);
    // Stopped right after the third send: its wait never started.
    EXPECT_EQ(host.calls().size(), 3);
    EXPECT_EQ(waits(), std::vector<std::int64_t>({1, 1}));
    EXPECT_FALSE(runner->continuousRun());
}

TEST_F(RunnerFixture, EmptyContinuousRunRestsBetweenPasses)
{
    for (const QStringList& lines : {QStringList{}, QStringList{"Unknown", "* Jump"}}) {
        std::unique_ptr<CBatchRunner> runner;
        std::vector<std::int64_t> rests;
        // Each pass has nothing to send, so it rests kIdleRestMs; on the third rest the sleeper
        // requests a stop and returns true, which ends the run.
        runner = makeRunner([&](std::int64_t ms) {
            rests.push_back(ms);
            if (rests.size() == 3)
                runner->requestStop();
            return runner->stopRequested();
        });
        runner->setLines(lines);
        runner->run(true);
        EXPECT_EQ(rests, std::vector<std::int64_t>(3, CBatchRunner::kIdleRestMs));
    }
    EXPECT_TRUE(host.calls().isEmpty());
}

TEST_F(RunnerFixture, NoHostOrNoDocumentRunsNothing)
{
    // With no host in the ports and ScopedHost given nullptr, the run ends at once: no notice, and
    // not continuous.
    CBatchRunner::Ports ports; // neither host installed nor quick-command lookup
    ScopedHost noHost(nullptr);
    CBatchRunner runner(ports);
    runner.setLines({"* Set HI: 1"});
    runner.run(true);
    EXPECT_FALSE(runner.continuousRun());
    EXPECT_EQ(notifier.count(), 0);
}

// The real worker with the real interruptible wait.
TEST(BatchRunnerWorker, StopsMidWaitAndRunsOneAtATime)
{
    FakeHost host;
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    std::mutex mutex;
    std::condition_variable changed;
    QStringList logged;
    int finished = 0;
    auto loggedAtLeast = [&](int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return logged.size() >= n; });
    };

    CBatchRunner::Ports ports;
    ports.host = &host;
    ports.quickCommand = [](const QString& name) -> std::optional<BitVector> {
        if (name == QLatin1String("Reset"))
            return bitsOf(0xA5, 8);
        return std::nullopt;
    };
    ports.log = [&](const QString& line) {
        std::lock_guard lock(mutex);
        logged << line;
        changed.notify_all();
    };
    ports.finished = [&] {
        std::lock_guard lock(mutex);
        ++finished;
    };
    {
        // The inner scope lets the runner's destructor run before the checks at the end.
        CBatchRunner worker(ports);
        worker.setLines({"Reset", "* Wait 2 hrs", "Reset"});
        ASSERT_TRUE(worker.start(true));
        // Two lines, Reset and the wait line, mean the worker is now inside the two-hour wait.
        ASSERT_TRUE(loggedAtLeast(2)); // in the wait
        EXPECT_TRUE(worker.isRunning());
        EXPECT_TRUE(worker.continuousRun());
        // A second start while a run is going returns false.
        EXPECT_FALSE(worker.start(false)); // one run at a time
        worker.requestStop();
        // requestStop cuts the real wait short; the worker ends within the timeout and is then
        // joined.
        ASSERT_TRUE(worker.waitUntilEnded(10000));
        worker.join();
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(worker.continuousRun());
        EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"}); // the line after the wait never ran

        // A new run starts once the last has ended; destroying the runner in the middle of
        // its wait stops and joins it.
        ASSERT_TRUE(worker.start(false));
        // Four lines mean the second run is in its wait; leaving the scope stops and joins it, so
        // finished becomes 2 and the host saw two words.
        ASSERT_TRUE(loggedAtLeast(4));
    }
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(host.calls().size(), 2);
}
