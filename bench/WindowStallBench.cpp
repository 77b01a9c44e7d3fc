// What a user feels of the wire: the program with the Dorrin and Lunmark plug-ins on the
// simulated dongle with the Dorrin chip behind the pins, one or two sequences looping on their
// workers (a Dorrin one, and a Lunmark one beside it), in some cases a continuous send of the
// generic view as well, and the user clicking Read in Dorrin RAM A 100 to 300 ms after the last
// read showed, with every reply answered or with every 29th one lost. While the
// window's event loop runs, a 1 ms timer on the interface thread notes the longest gap between
// its ticks: however long a click, a reply's drawing or anything else held the loop. The
// longest a click on Read took to return is noted on its own. The program is driven through its
// views only, so the figures compare any two builds.
#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "DorrinChip.h"
#include "LoopStallMeter.h"
#include "SimFaults.h"
#include "SimulatedDongle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRamA = 0x01;
// How long the user goes on clicking in one iteration.
constexpr int kClickingMs = 3000;
// A read whose value has not shown by then is given up: the user clicks again.
constexpr qint64 kGiveUpMs = 5000;
// A stall the user cannot miss.
constexpr qint64 kLongStallNs = 100'000'000;

// A looping sequence: its device, and its steps as the sequence file holds them.
struct Sequence
{
    const char* device;
    const char* steps;
};
// A few register writes, a register read and a short Wait: its frames go out among the
// user's reads as fast as the chip answers.
constexpr Sequence kDorrinSequence{
    "Dorrin", "AMUX Reg Write,46000011\r\nAMUX Reg Write,46000022\r\nTimers Reg Read,05000000\r\nWait,3\r\n"};
// Another plug-in's sequence beside it: two register writes and a short Wait.
constexpr Sequence kLunmarkSequence{"Lunmark", "Config Write,46000033\r\nConfig Write,46000044\r\nWait,3\r\n"};

QAbstractButton* button(const CFormView* view, const char* name)
{
    return view ? view->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

// The value the view's "Read Value" row shows, cell k = bit k.
std::uint32_t readValueShown(const CFormView* view)
{
    static const QRegularExpression cellName(QStringLiteral("^READ\\.cell\\.(\\d+)$"));
    std::uint32_t value = 0;
    for (const CColorStatic* cell : view->findChildren<CColorStatic*>(cellName))
        if (cell->IsSet())
            value |= 1u << cellName.match(cell->objectName()).captured(1).toUInt();
    return value;
}

// What one stretch of clicking saw.
struct Stretch
{
    qint64 worstStallNs = 0;
    qint64 worstClickNs = 0;
    int stallsOver100Ms = 0;
    qint64 stalledNs = 0; // in those stalls
    qint64 lengthNs = 0;
    int clicks = 0;
    int readsShown = 0; // clicks whose value the row showed by the next click
    int wrongValues = 0; // values the row showed that no Read of it asked for (another's reply)
    std::vector<qint64> readNs; // from each click to its value shown, for the reads shown

    void Add(const Stretch& other)
    {
        worstStallNs = std::max(worstStallNs, other.worstStallNs);
        worstClickNs = std::max(worstClickNs, other.worstClickNs);
        stallsOver100Ms += other.stallsOver100Ms;
        stalledNs += other.stalledNs;
        lengthNs += other.lengthNs;
        clicks += other.clicks;
        readsShown += other.readsShown;
        wrongValues += other.wrongValues;
        readNs.insert(readNs.end(), other.readNs.begin(), other.readNs.end());
    }
};

// The value the last click of a stretch asked for: it may show after its stretch ended.
struct Asked
{
    std::uint32_t last = 0;
};

// The user clicks Read in `view` for kClickingMs, each time with a fresh value in RAM A, 100 to
// 300 ms after the last read's value showed (or after kGiveUpMs without it), all of it from the
// window's own event loop.
Stretch clickRead(CFormView* view, QAbstractButton* read, DorrinChip& chip, std::mt19937& random, Asked& asks)
{
    Stretch seen;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();

    LoopStallMeter stalls([&seen](qint64 gap) {
        if (gap >= kLongStallNs) {
            ++seen.stallsOver100Ms;
            seen.stalledNs += gap;
        }
    });

    // The value the last click asked for; bit 23 set, so no sequence step's reply carries it.
    std::uint32_t asked = 0, askedBefore = asks.last, lastSeen = readValueShown(view);
    qint64 clickedAt = 0;
    bool shown = false;
    const auto tallyLastRead = [&] {
        if (asked && readValueShown(view) == asked)
            ++seen.readsShown;
    };
    QTimer watch; // when the read's value shows
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The row shows the value of this click or of the one before; anything else was painted
        // from another sender's reply.
        const std::uint32_t now = readValueShown(view);
        if (now != lastSeen && now != asked && now != askedBefore)
            ++seen.wrongValues;
        lastSeen = now;
        if (!shown && asked && now == asked) {
            shown = true;
            seen.readNs.push_back(clock.nsecsElapsed() - clickedAt);
        }
    });
    QTimer pace;
    pace.setSingleShot(true);
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (asked && !shown && clock.nsecsElapsed() - clickedAt < kGiveUpMs * 1000000LL) {
            pace.start(10);
            return;
        }
        tallyLastRead();
        if (asked)
            askedBefore = asked;
        asked = 0x800000u | (random() & 0x7FFFFFu);
        chip.SetRegister(kRamA, asked);
        shown = false;
        const qint64 start = clock.nsecsElapsed();
        clickedAt = start;
        QTest::mouseClick(read, Qt::LeftButton);
        seen.worstClickNs = std::max(seen.worstClickNs, clock.nsecsElapsed() - start);
        ++seen.clicks;
        pace.start(100 + int(random() % 201));
    });

    QTimer::singleShot(kClickingMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    stalls.Start();
    watch.start();
    pace.start(100 + int(random() % 201));
    loop.exec();
    stalls.Stop();
    seen.worstStallNs = stalls.WorstNs();
    watch.stop();
    pace.stop();
    tallyLastRead();
    if (asked)
        asks.last = asked;
    seen.lengthNs = clock.nsecsElapsed();
    return seen;
}

// The program with the Dorrin and Lunmark plug-ins on the simulated dongle, the Dorrin chip
// behind both of its ports and `faults` on.
struct DorrinProgram
{
    DorrinProgram(const SimFaults& faults, benchmark::State& state)
    {
        sim.dongle->SetChipModel(0, chip);
        sim.dongle->SetChipModel(1, chip);
        sim.dongle->SetFaults(faults);
        for (const char* module : {"ZelkorDorrin.so", "ZelkorLunmark.so"})
            QFile::copy(QStringLiteral(TAMBOR_PLUGIN_DIR "/") + QLatin1String(module), plugins.filePath(QLatin1String(module)));
        started = SimulatedDongle::StartUp(app, plugins.path(), false, state);
    }
    CMainFrame* Frame() const { return app.GetMainFrame(); }
    // Starts one sequence looping (Dorrin) or two (Lunmark and Dorrin) and, with `send`, a
    // continuous send as well, then shows Dorrin RAM A: that view, or null when something did
    // not start.
    CFormView* StartSenders(int sequences, bool send)
    {
        CMainFrame* frame = Frame();
        const auto startLooping = [&](const Sequence& sequence) {
            const QString path = files.filePath(QLatin1String(sequence.device) + QStringLiteral(".txt"));
            return StartLoopingSequence(frame, sim.notes, path, sequence.device, sequence.steps);
        };
        const bool running = (sequences < 2 || startLooping(kLunmarkSequence)) && startLooping(kDorrinSequence) &&
                             (!send || StartContinuousSend(frame, QStringLiteral("0E000000")));
        CFormView* ramA = frame->ShowDeviceView(QStringLiteral("Dorrin"), QStringLiteral("RAM A"));
        return running && button(ramA, "RAM.Read") ? ramA : nullptr;
    }

    SimulatedDongle sim;
    std::shared_ptr<DorrinChip> chip = std::make_shared<DorrinChip>();
    QTemporaryDir plugins;
    QTemporaryDir files;
    CTamborApp app;
    bool started = false;
};

// state.range(0): how many sequences loop, 1 (Dorrin) or 2 (Lunmark and Dorrin).
// state.range(1): every how manyth reply the dongle loses, 0 = none.
// state.range(2): 1 = the main window on the screen, 0 = hidden.
// state.range(3): 1 = a continuous send of the generic view runs as well.
// state.range(4): 1 = every 15th reply is cut short as well, 2 = every 7th comes 300 ms late,
// 3 = every 31st comes 700 ms late (with the program paused from outside now and then, the replies
// that came meanwhile must still go to their own senders: wrong_values counts the others).
void WindowStall(benchmark::State& state)
{
    SimFaults faults;
    faults.dropEvery = int(state.range(1));
    if (state.range(4) == 1)
        faults.shortEvery = 15;
    if (state.range(4) == 2) {
        faults.lateEvery = 7;
        faults.lateMs = 300;
    }
    if (state.range(4) == 3) {
        faults.lateEvery = 31;
        faults.lateMs = 700;
    }
    DorrinProgram program(faults, state);
    if (!program.started)
        return;
    if (state.range(2) == 0)
        program.Frame()->hide();
    CFormView* ramA = program.StartSenders(int(state.range(0)), state.range(3) != 0);
    if (!ramA) {
        state.SkipWithError("a sender did not start, or no RAM A view (are the Dorrin and Lunmark plug-ins built?)");
        return;
    }
    QAbstractButton* read = button(ramA, "RAM.Read");
    // The view's first drawing and the sequences' start are not what is measured.
    QTest::qWait(300);
    std::mt19937 random(0x5EED);
    Stretch all;
    Asked asks;
    for (auto _ : state)
        all.Add(clickRead(ramA, read, *program.chip, random, asks));
    state.counters["worst_stall_ms"] = double(all.worstStallNs) / 1e6;
    state.counters["worst_click_ms"] = double(all.worstClickNs) / 1e6;
    state.counters["stalls_over_100ms"] = all.stallsOver100Ms;
    state.counters["stalled_pct"] = all.lengthNs ? 100.0 * double(all.stalledNs) / double(all.lengthNs) : 0.0;
    state.counters["clicks"] = all.clicks;
    state.counters["reads_shown"] = all.readsShown;
    state.counters["wrong_values"] = all.wrongValues;
    // What a Read costs the user beside the sequences: from the click to its value shown.
    std::sort(all.readNs.begin(), all.readNs.end());
    if (!all.readNs.empty()) {
        state.counters["read_median_ms"] = double(all.readNs[all.readNs.size() / 2]) / 1e6;
        state.counters["read_worst_ms"] = double(all.readNs.back()) / 1e6;
    }
}
BENCHMARK(WindowStall)
    ->ArgsProduct({{1, 2}, {0, 29}, {1, 0}, {0}, {0}})
    ->Args({2, 0, 1, 1, 0})
    ->Args({2, 29, 1, 1, 0})
    ->Args({2, 0, 1, 1, 1})
    ->Args({2, 0, 1, 1, 2})
    ->Args({1, 0, 1, 1, 3})
    ->Args({2, 0, 1, 1, 3})
    ->ArgNames({"sequences", "drop", "window", "send", "more"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// How long File > Exit takes while two sequences loop, a continuous send runs and the user has
// just clicked Read, with faults on; and whether the exit frame was the last packet written
// (exit_frame_last: the share of the closes). state.range(0): 0 every 3rd reply lost, 1 every
// 3rd reply 1.4 s late, 2 no fault.
void CloseWhileEverythingRuns(benchmark::State& state)
{
    int closes = 0, exitFrameLast = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SimFaults faults;
        if (state.range(0) == 0) {
            faults.dropEvery = 3;
        } else if (state.range(0) == 1) {
            faults.lateEvery = 3;
            faults.lateMs = 1400;
        }
        DorrinProgram program(faults, state);
        if (!program.started)
            return;
        CFormView* ramA = program.StartSenders(2, true);
        if (!ramA) {
            state.SkipWithError("a sender did not start");
            return;
        }
        QTest::qWait(1000);
        button(ramA, "RAM.Read")->click();
        state.ResumeTiming();
        program.app.ExitInstance();
        state.PauseTiming();
        const auto out = program.sim.dongle->OutLog();
        ++closes;
        exitFrameLast += !out.empty() && out.back().kind == SimOutRecord::Kind::ExitFrame;
        state.ResumeTiming();
    }
    state.counters["exit_frame_last"] = closes ? double(exitFrameLast) / closes : 0.0;
}
BENCHMARK(CloseWhileEverythingRuns)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"late"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
