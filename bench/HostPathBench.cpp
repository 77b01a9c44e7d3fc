// The whole host path on the zero-latency simulated dongle: SendSpiWord until the reply has
// reached the active view's handler, one word at a time, with the word bar and the status-bar
// texts on. With no dongle latency, the time per word is what the host itself costs. Every
// case runs with the window on the screen and hidden, so the cost of showing the traffic is
// the difference between the two.
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "GenericLogView.h"
#include "GenericWord.h"
#include "LoopStallMeter.h"
#include "ResidentMemory.h"
#include "SimulatedDongle.h"
#include "SyncEvent.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// The active view: counts the replies it is handed.
class CountingView : public CFormView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CountingView(QWidget* parent = nullptr) : CFormView(parent) {}
    long replies = 0;
    SyncEvent* replied = nullptr; // set for each reply when given

protected:
    LRESULT OnSpiData(WPARAM wParam, LPARAM) override
    {
        if (wParam & 0xFF) {
            ++replies;
            if (replied)
                replied->Set();
        }
        return 0;
    }
};

// Two words that differ in every bit, sent in turn, so that every word changes every lamp and
// the texts (the same word again would leave the screen as it is).
std::array<BitVector, 2> Words(std::size_t bits)
{
    std::array<BitVector, 2> w{BitVector(bits, 0), BitVector(bits, 0)};
    for (std::size_t i = 0; i < bits; ++i) {
        w[0][i] = i % 3 == 0;
        w[1][i] = i % 3 != 0;
    }
    return w;
}

// The program on the simulated dongle with no plug-ins, its window shown, and the generic view
// with its session log.
struct GenericHost
{
    CTamborApp app;
    QTemporaryDir plugins;
    CMainFrame* frame = nullptr;
    CFormView* generic = nullptr;
    GenericLogView* log = nullptr;

    // Starts it (with 32-byte reads when `wide`), the log switched off unless `logging`. False
    // (the benchmark skipped) when start-up failed or there is no generic view.
    bool Start(bool wide, bool logging, benchmark::State& state)
    {
        if (!SimulatedDongle::StartUp(app, plugins.path(), wide, state))
            return false;
        frame = app.GetMainFrame();
        generic = frame->CachedView(CMainFrame::keySingleCommand());
        log = generic ? generic->findChild<GenericLogView*>(QStringLiteral("log")) : nullptr;
        if (!log) {
            state.SkipWithError("no generic view");
            return false;
        }
        if (!logging)
            if (auto* box = generic->findChild<QCheckBox*>(QStringLiteral("disableLogging")))
                box->click();
        return true;
    }
};

// state.range(1): 1 = the generic view keeps its session log (as it starts), 0 = the user
// ticked "Disable Logging (Improves Speed)". state.range(2): 0 = another view is active (the
// generic view, hidden, still logs every word), 1 = the generic view is the active one on
// screen, drawing its log as it grows (the replies are then counted by its log lines).
// state.range(3): how the interface thread waits for the reply: 0 = it polls the event loop
// without ever sleeping (the cost of the host's own work), 1 = it sleeps until the reply's
// event wakes it, as the program's event loop does (the cost a user sees, wake-ups included).
// state.range(4): 1 = the main window on the screen, 0 = hidden (nothing is drawn).
void HostPath(benchmark::State& state)
{
    SimulatedDongle dongle;
    {
        GenericHost host;
        // 32-byte reads, so a 144-bit reply arrives whole.
        if (!host.Start(true, state.range(1) == 1, state))
            return;
        CTamborApp& app = host.app;
        CMainFrame* frame = host.frame;
        GenericLogView* log = host.log;
        const bool genericActive = state.range(2) == 1;
        CountingView* view = nullptr;
        if (genericActive) {
            frame->SetActiveView(host.generic);
        } else {
            view = new CountingView;
            frame->SetActiveView(view);
        }
        if (state.range(4) == 0)
            frame->hide();
        const int bits = int(state.range(0));
        app.SetWordLength(bits);
        const std::array<BitVector, 2> words = Words(std::size_t(bits));
        std::size_t sent = 0;
        for (auto _ : state) {
            const long before = genericActive ? log->count() : view->replies;
            if (!app.SendSpiWord(words[sent++ % 2], WordCode(bits))) {
                state.SkipWithError("send failed");
                break;
            }
            // Sent and received lines, or the reply handed to the counting view.
            const QEventLoop::ProcessEventsFlags wait =
                state.range(3) == 1 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents;
            if (genericActive)
                while (log->count() < before + 2)
                    QCoreApplication::processEvents(wait);
            else
                while (view->replies == before)
                    QCoreApplication::processEvents(wait);
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["us_per_word"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                               benchmark::Counter::kIs1000);
        state.counters["log_lines"] = double(log->count());
        app.ExitInstance();
    }
}
BENCHMARK(HostPath)
    ->ArgsProduct({{8, 32, 144}, {0, 1}, {0}, {0, 1}, {1, 0}})
    ->Args({8, 1, 1, 0, 1})
    ->Args({144, 1, 1, 0, 1})
    ->Args({8, 1, 1, 1, 1})
    ->ArgNames({"bits", "log", "generic_shown", "sleeps", "window"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Words sent from a worker thread while the interface thread sleeps in its event loop and is
// woken by the word-sent notices and the replies; counts how often it is woken per word.
// waitForReply false: the worker sends back to back, as "Send Continuously" does. true: it
// waits for each reply before the next word, as the sequence runners do.
// state.range(0): 1 = the generic view keeps its session log and is the active view (where
// "Send Continuously" runs, drawing its log as it grows; the replies are then counted by its
// log lines), 0 = logging disabled and a counting view active. state.range(1): 1 = the main
// window on the screen, 0 = hidden.
void WorkerWords(benchmark::State& state, bool waitForReply)
{
    SimulatedDongle dongle;
    {
        GenericHost host;
        const bool logging = state.range(0) == 1;
        if (!host.Start(false, logging, state))
            return;
        CTamborApp& app = host.app;
        CMainFrame* frame = host.frame;
        GenericLogView* log = host.log;
        auto* view = new CountingView;
        SyncEvent replied(SyncEvent::Mode::AutoReset);
        view->replied = &replied;
        frame->SetActiveView(logging ? host.generic : view);
        if (state.range(1) == 0)
            frame->hide();
        app.SetWordLength(16);
        const std::array<BitVector, 2> pair = Words(16);
        constexpr int kWords = 200;
        long wakeups = 0;
        long words = 0;
        for (auto _ : state) {
            const long before = logging ? log->count() : view->replies;
            std::thread worker([&] {
                for (int i = 0; i < kWords; ++i) {
                    app.SendSpiWord(pair[std::size_t(i % 2)], 16);
                    if (waitForReply)
                        replied.Wait(1000);
                }
            });
            // Sent and received lines, or the replies handed to the counting view.
            const auto done = [&] { return logging ? log->count() >= before + 2 * kWords : view->replies >= before + kWords; };
            while (!done()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                ++wakeups;
            }
            worker.join();
            words += kWords;
        }
        state.SetItemsProcessed(words);
        state.counters["us_per_word"] =
            benchmark::Counter(double(words), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                               benchmark::Counter::kIs1000);
        state.counters["wakeups_per_word"] = words ? double(wakeups) / double(words) : 0.0;
        app.ExitInstance();
    }
}
void ContinuousSend(benchmark::State& state)
{
    WorkerWords(state, false);
}
void WorkerRoundTrip(benchmark::State& state)
{
    WorkerWords(state, true);
}
BENCHMARK(ContinuousSend)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"log", "window"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// Waits on the counting view's replies: logging stays off.
BENCHMARK(WorkerRoundTrip)
    ->ArgsProduct({{0}, {1, 0}})
    ->ArgNames({"log", "window"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A read in a view while a sequence loops: a worker sends a word and waits for its reply, over
// and over, as a looping sequence does, while the interface thread sends a word of another
// sender now and then. One sender's words are on the wire at a time, so the read waits for the
// sequence's word ahead of it; the figure is the time from the read's send until its reply has
// come, to be set beside WorkerRoundTrip's time per word (one round trip).
// state.range(0): 1 = the main window on the screen, 0 = hidden.
void ReadBesideASequence(benchmark::State& state)
{
    SimulatedDongle dongle;
    {
        GenericHost host;
        if (!host.Start(false, false, state))
            return;
        CTamborApp& app = host.app;
        CMainFrame* frame = host.frame;
        auto* view = new CountingView;
        SyncEvent replied(SyncEvent::Mode::AutoReset);
        view->replied = &replied;
        frame->SetActiveView(view);
        if (state.range(0) == 0)
            frame->hide();
        app.SetWordLength(16);
        const std::array<BitVector, 2> pair = Words(16);
        std::atomic<bool> stop{false};
        std::atomic<long> sequenceWords{0};
        std::thread sequence([&] {
            for (int i = 0; !stop.load(); ++i) {
                app.SendSpiWord(pair[std::size_t(i % 2)], 16);
                replied.Wait(1000);
                ++sequenceWords;
            }
        });
        OwedWords& owed = app.Writer().Owed();
        long reads = 0;
        for (auto _ : state) {
            // Let the sequence run a little between two reads.
            const long before = sequenceWords.load();
            while (sequenceWords.load() < before + 3)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const auto start = std::chrono::steady_clock::now();
            app.SendHostWord(pair[0], 16);
            const std::uint64_t read = owed.LastWritten();
            // Its reply is in once it is no longer owed: the sequence's next word waits until then.
            while (owed.Size() > 0 && owed.LastWritten() == read)
                std::this_thread::yield();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++reads;
        }
        stop = true;
        replied.Set();
        sequence.join();
        state.SetItemsProcessed(reads);
        app.ExitInstance();
    }
}
BENCHMARK(ReadBesideASequence)->Arg(1)->Arg(0)->ArgNames({"window"})->Unit(benchmark::kMicrosecond)->UseManualTime();

// What a user meets during a continuous run: the run is started with its button, the window's
// event loop runs for kRunMs while a 1 ms timer notes the longest gap between its ticks (however
// long anything held the loop), then Stop is clicked and the time until "Send Once" is enabled
// again is taken, the loop running meanwhile. The resident memory grown during the run is set
// against the words the dongle took. The program is driven through its widgets only, so the
// figures compare any two builds; run one case per process for the memory figure.
// state.range(0): 0 = "Single Command" sends one 32-bit word over and over, 1 = "Batch
// Commands" runs a list of three quick commands (8, 1 and 16 bits) over and over.
// state.range(1): 1 = every word logged (the Single Command log as it starts; "Log SPI Words Sent
// and Received" ticked in the batch view), 0 = not (the Single Command log disabled; the batch
// view then logs only its own lines). In a batch run the Single Command log, which hears every
// word too, is disabled, so that the memory per word is the batch log's own.
// state.range(2): 1 = the main window on the screen, 0 = hidden.
constexpr int kRunMs = 3000;
constexpr qint64 kStopGiveUpMs = 30000;

// Batch Commands shown with a list of three quick commands (8, 1 and 16 bits) in it, "Log SPI
// Words Sent and Received" ticked when `logWords`. Null (the benchmark skipped) when the view or
// its controls are missing.
CFormView* OpenBatchList(GenericHost& host, bool logWords, benchmark::State& state)
{
    CTamborDoc* doc = host.app.GetDocument();
    doc->SetQuickCommand(QStringLiteral("Reset"), GenericWord::composeVector(false, {}, 0xA5, 8));
    doc->SetQuickCommand(QStringLiteral("One bit"), GenericWord::composeVector(false, {}, 1, 1));
    doc->SetQuickCommand(QStringLiteral("Alpha"), GenericWord::composeVector(false, {}, 0x1234, 16));
    CFormView* view = host.frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Batch Commands"));
    auto* available = view ? view->findChild<QListWidget*>(QStringLiteral("commandsAvailable")) : nullptr;
    auto* add = view ? view->findChild<QAbstractButton*>(QStringLiteral("addCommand")) : nullptr;
    auto* logWordsBox = view ? view->findChild<QAbstractButton*>(QStringLiteral("logWords")) : nullptr;
    if (!available || !add || !logWordsBox || !view->findChild<GenericLogView*>(QStringLiteral("sessionLog"))) {
        state.SkipWithError("no batch view");
        return nullptr;
    }
    for (const char* name : {"Reset", "One bit", "Alpha"}) {
        available->setCurrentItem(available->findItems(QLatin1String(name), Qt::MatchExactly).value(0));
        add->click();
    }
    if (logWords)
        logWordsBox->click();
    return view;
}

// Clicks Stop and lets the event loop run until Send Once is enabled again; the time that took,
// or -1 when it never came back.
qint64 StopRun(QAbstractButton* sendContinuously, QAbstractButton* sendOnce)
{
    QElapsedTimer clock;
    clock.start();
    sendContinuously->click();
    while (!sendOnce->isEnabled() && clock.elapsed() < kStopGiveUpMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return sendOnce->isEnabled() ? clock.nsecsElapsed() : -1;
}

// What a user meets during a continuous run: the run is started with its button, the window's
// event loop runs for kRunMs while a 1 ms timer notes the longest gap between its ticks (however
// long anything held the loop), then Stop is clicked and the time until "Send Once" is enabled
// again is taken, the loop running meanwhile. The resident memory grown during the run is set
// against the words the dongle took, and the lines the view's log took against the time. The
// program is driven through its widgets only, so the figures compare any two builds; run one
// case per process for the memory figure.
// state.range(0): 0 = "Single Command" sends one 32-bit word over and over, 1 = "Batch
// Commands" runs a list of three quick commands (8, 1 and 16 bits) over and over, 2 = as 0 with
// Batch Commands opened before (see below).
// state.range(1): 1 = every word logged (the Single Command log as it starts; "Log SPI Words Sent
// and Received" ticked in the batch view), 0 = not (the Single Command log disabled; the batch
// view then logs only its own lines). In a batch run the Single Command log, which hears every
// word too, is disabled, so that the memory per word is the batch log's own.
// state.range(2): 1 = the main window on the screen, 0 = hidden.
void ContinuousRun(benchmark::State& state)
{
    SimulatedDongle dongle;
    {
        GenericHost host;
        const bool batch = state.range(0) == 1;
        const bool logging = state.range(1) == 1;
        if (!host.Start(false, logging && !batch, state))
            return;
        CMainFrame* frame = host.frame;
        if (state.range(2) == 0)
            frame->hide();
        // batch:2, Batch Commands opened once (its word log ticked, no run of its own) before the
        // send of Single Command: its log must cost that send nothing.
        if (state.range(0) == 2 && !OpenBatchList(host, true, state))
            return;
        CFormView* view = batch ? OpenBatchList(host, logging, state)
                                : frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Single Command"));
        if (!view)
            return;
        auto* sendOnce = view->findChild<QAbstractButton*>(QStringLiteral("sendOnce"));
        auto* sendContinuously = view->findChild<QAbstractButton*>(QStringLiteral("sendContinuously"));
        if (!sendOnce || !sendContinuously) {
            state.SkipWithError("no send buttons");
            return;
        }
        GenericLogView* log = batch ? view->findChild<GenericLogView*>(QStringLiteral("sessionLog")) : host.log;
        QTest::qWait(300); // the window's first drawing is not what is measured

        qint64 worstStopNs = 0;
        double grownBytes = 0, words = 0, lines = 0, runSeconds = 0;
        QElapsedTimer clock;
        LoopStallMeter stalls;
        for (auto _ : state) {
            const double residentBefore = ResidentBytes();
            const std::size_t wordsBefore = dongle.dongle->OutCount();
            const int linesBefore = log->count();
            clock.start();
            stalls.Start();
            if (batch)
                sendContinuously->click();
            else if (!StartContinuousSend(frame, QStringLiteral("0E000000"))) {
                state.SkipWithError("no word entry");
                break;
            }
            RunLoopFor(kRunMs);
            runSeconds += double(clock.nsecsElapsed()) / 1e9; // longer than kRunMs when the loop stalled
            const std::size_t wordsRun = dongle.dongle->OutCount() - wordsBefore;
            grownBytes += ResidentBytes() - residentBefore;
            words += double(wordsRun);
            lines += double(log->count() - linesBefore);
            const qint64 stopNs = StopRun(sendContinuously, sendOnce);
            stalls.Stop();
            if (stopNs < 0) {
                state.SkipWithError("Stop did not give Send Once back");
                break;
            }
            worstStopNs = std::max(worstStopNs, stopNs);
            // The words still on their way are not the next run's.
            QTest::qWait(500);
        }
        state.counters["worst_stall_ms"] = double(stalls.WorstNs()) / 1e6;
        state.counters["stop_ms"] = double(worstStopNs) / 1e6;
        state.counters["words_per_s"] = runSeconds > 0 ? words / runSeconds : 0.0;
        state.counters["log_lines_per_s"] = runSeconds > 0 ? lines / runSeconds : 0.0;
        state.counters["bytes_per_word"] = words > 0 ? grownBytes / words : 0.0;
        host.app.ExitInstance();
    }
}
BENCHMARK(ContinuousRun)
    ->ArgsProduct({{0, 1}, {1, 0}, {1}})
    ->Args({1, 1, 0})
    ->Args({2, 1, 1})
    ->ArgNames({"batch", "log", "window"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Batch Commands shown again after a continuous run with every word logged went on for
// state.range(0) seconds while Single Command was shown, the run still going: the longest the
// window stands still in the second after the switch (`show_stall_ms`), the gap that holds the
// switch itself, until the event loop runs again (`switch_ms`), and for comparison the longest
// in the second before the switch (`before_stall_ms`: what the run costs anyway, which a busy
// machine makes longer); `log_lines` the lines the batch log holds by then.
void BatchShownAgain(benchmark::State& state)
{
    SimulatedDongle dongle;
    {
        GenericHost host;
        if (!host.Start(false, false, state))
            return;
        CFormView* batch = OpenBatchList(host, true, state);
        if (!batch)
            return;
        auto* sendOnce = batch->findChild<QAbstractButton*>(QStringLiteral("sendOnce"));
        auto* sendContinuously = batch->findChild<QAbstractButton*>(QStringLiteral("sendContinuously"));
        auto* log = batch->findChild<GenericLogView*>(QStringLiteral("sessionLog"));
        QTest::qWait(300);
        for (auto _ : state) {
            sendContinuously->click();
            host.frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Single Command"));
            RunLoopFor(int(std::max<std::int64_t>(0, state.range(0) - 1)) * 1000);
            LoopStallMeter before;
            before.Start();
            RunLoopFor(1000);
            before.Stop();
            qint64 switchNs = -1;
            LoopStallMeter after([&](qint64 gap) {
                if (switchNs < 0)
                    switchNs = gap;
            });
            after.Start();
            host.frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Batch Commands"));
            RunLoopFor(1000);
            after.Stop();
            state.counters["show_stall_ms"] = double(after.WorstNs()) / 1e6;
            state.counters["switch_ms"] = double(switchNs) / 1e6;
            state.counters["before_stall_ms"] = double(before.WorstNs()) / 1e6;
            state.counters["log_lines"] = double(log->count());
            if (StopRun(sendContinuously, sendOnce) < 0) {
                state.SkipWithError("Stop did not give Send Once back");
                break;
            }
        }
        host.app.ExitInstance();
    }
}
// A short run to try it; 60 and 180 s as a user leaves a run going.
BENCHMARK(BatchShownAgain)
    ->Arg(5)
    ->Arg(60)
    ->Arg(180)
    ->ArgName("hidden_s")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

#include "HostPathBench.moc"
