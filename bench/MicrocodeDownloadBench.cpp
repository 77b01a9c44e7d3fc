// Download All of the Pallix plug-in, and the RAM reads of the data RAM view, through the whole
// program on the zero-latency simulated dongle, one image kind at a time: every frame goes
// through the host's send path and the dongle, and every reply comes back through the reader
// and the frame to the view, which checks or lists it. With no link latency the time per frame
// is what the host costs.
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "LoopStallMeter.h"
#include "MicrocodeChip.h"
#include "PallixDownload.h"
#include "PallixBesideEchoChip.h"
#include "SimulatedDongle.h"

#include "SimFaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using pallix_images::kDownloadAll;

// Starts the program on the simulated dongle with the plug-in of `device` and `chip` behind the
// pins, opens the view of `group`, hides the window unless state.range(1) is 1, and hands `run`
// the view, its `button` that starts the work and the notices recorded.
template <class Run>
void RunInView(benchmark::State& state, const QString& device, std::shared_ptr<MicrocodeChip> chip, const QString& group,
               int button, Run run)
{
    OnePlugInProgram program;
    program.sim.dongle->SetChipModel(0, chip);
    if (!program.Start(QStringLiteral(TAMBOR_PLUGIN_DIR), device, state))
        return;
    CMainFrame* frame = program.app.GetMainFrame();
    CFormView* view = frame->ShowDeviceView(device, group);
    auto* start = view ? view->findChild<QPushButton*>(QString::number(button)) : nullptr;
    if (!start) {
        state.SkipWithError(qPrintable(QStringLiteral("no %1 view (is Zelkor%2.so built?)").arg(group, device)));
        return;
    }
    if (state.range(1) == 0)
        frame->hide();
    run(view, start, program.sim.notes);
    program.app.ExitInstance();
}

// The frames per iteration, per second and the time per frame.
void CountFrames(benchmark::State& state, double frames)
{
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// state.range(0): 0 = code RAM 1 (1023 words), 1 = the data RAM (three files of 64 words),
// 2 = the IO register file (73 words in three bursts). state.range(1): 1 = the window on the
// screen, the word bar, the status panes and the download status following the frames (at
// most once per screen refresh); 0 = the window hidden, which leaves the send path, the reply
// path and the plug-in's own work.
void MicrocodeDownload(benchmark::State& state)
{
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
    QTemporaryDir images;
    const auto run = [&](CFormView* view, QPushButton* download, RecordingNotifier& notes) {
        pallix_images::useImages(view, images, int(state.range(0)));
        double frames = 0;
        for (auto _ : state) {
            chip->ClearLog();
            notes.clear();
            download->click();
            if (notes.texts() != QStringList{QStringLiteral("Download Complete")}) {
                state.SkipWithError(qPrintable(notes.texts().join(QLatin1Char(' '))));
                break;
            }
            frames += double(chip->Log().size());
        }
        CountFrames(state, frames);
    };
    RunInView(state, QStringLiteral("Pallix"), chip, QStringLiteral("Micro Code"), kDownloadAll, run);
}
BENCHMARK(MicrocodeDownload)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"kind", "shown"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A RAM read of the data RAM view, from the click until its button can be clicked again with
// every word listed. state.range(0): 0 = Quarrow "Read CRAM 1" (1023 words into one column),
// 1 = Pallix "Read All" (192 words in three columns). state.range(1) as above: 1 = the window
// shown, the columns following the read (at most once per screen refresh); 0 = hidden.
void MicrocodeRead(benchmark::State& state)
{
    const bool codeRam = state.range(0) == 0;
    auto chip = std::make_shared<MicrocodeChip>(codeRam ? MicrocodeChip::TwoChannel() : MicrocodeChip::Pallix());
    // The column filled last and the lines it gets.
    const int lastColumn = codeRam ? 1074 : 1081;
    const int lastLines = codeRam ? 1023 : 64;
    const auto run = [&](CFormView* view, QPushButton* read, RecordingNotifier& notes) {
        auto* column = view->findChild<QListWidget*>(QString::number(lastColumn));
        double frames = 0;
        for (auto _ : state) {
            chip->ClearLog();
            notes.clear();
            read->click();
            while (!read->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!notes.texts().isEmpty() || !column || column->count() != lastLines) {
                state.SkipWithError(qPrintable(QStringLiteral("read incomplete: ") + notes.texts().join(QLatin1Char(' '))));
                break;
            }
            frames += double(chip->Log().size());
        }
        CountFrames(state, frames);
    };
    RunInView(state, QLatin1String(codeRam ? "Quarrow" : "Pallix"), chip,
              QLatin1String(codeRam ? "Data Ram" : "Data RAM"), codeRam ? 1083 : 1070, run);
}
BENCHMARK(MicrocodeRead)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"kind", "shown"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- A download beside other senders, with faults on --------------------------------------

// The data RAM download beside a looping sequence, every third reply 1.4 s late
// (late:3:1400), the window shown: the longest the window's event loop stood still during the
// download (a 1 ms timer of the loop notes the longest gap between its ticks), and the
// download's length.
void DownloadBesideASequence(benchmark::State& state)
{
    SimFaults faults;
    faults.lateEvery = 3;
    faults.lateMs = 1400;
    DownloadBesideOthers program;
    if (!program.Start(faults, false, state))
        return;
    QElapsedTimer clock;
    clock.start();
    qint64 downloads = 0, downloadMs = 0;
    LoopStallMeter stalls;
    for (auto _ : state) {
        const qint64 start = clock.elapsed();
        stalls.Start();
        program.download->click();
        stalls.Stop();
        downloadMs += clock.elapsed() - start;
        ++downloads;
    }
    state.counters["worst_stall_ms"] = double(stalls.WorstNs()) / 1e6;
    state.counters["download_ms"] = downloads ? double(downloadMs) / double(downloads) : 0.0;
    program.app.ExitInstance();
}
BENCHMARK(DownloadBesideASequence)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window closed 0.8 s into the data RAM download while a continuous send and a looping
// sequence starve it (every third reply lost, drop:3), as SIGTERM and SIGINT close it (the
// close button takes the same way; File > Exit cannot be reached while a download holds the
// user's clicks back): from the close until the download let go
// (`let_go_ms`) and until the program has ended (`ended_ms`, the exit frame written); whether
// the exit frame was the last packet on the wire.
void CloseDuringADownload(benchmark::State& state)
{
    double letGo = 0, ended = 0, exitLast = 0, runs = 0;
    for (auto _ : state) {
        SimFaults faults;
        faults.dropEvery = 3;
        DownloadBesideOthers program;
        if (!program.Start(faults, true, state))
            return;
        CMainFrame* frame = program.app.GetMainFrame();
        QElapsedTimer clock;
        std::optional<qint64> closedAt;
        QObject::connect(frame, &CMainFrame::closed, frame, [&] { closedAt = clock.elapsed(); });
        QTimer::singleShot(800, frame, [frame] { frame->close(); });
        clock.start();
        program.download->click();
        const qint64 returned = clock.elapsed();
        program.app.ExitInstance();
        if (!closedAt) {
            state.SkipWithError("the window did not close");
            return;
        }
        letGo += double(returned - *closedAt);
        ended += double(clock.elapsed() - *closedAt);
        const std::vector<SimOutRecord> out = program.sim.dongle->OutLog();
        exitLast += !out.empty() && out.back().kind == SimOutRecord::Kind::ExitFrame ? 1 : 0;
        ++runs;
    }
    state.counters["let_go_ms"] = runs ? letGo / runs : 0;
    state.counters["ended_ms"] = runs ? ended / runs : 0;
    state.counters["exit_frame_last"] = runs ? exitLast / runs : 0;
}
BENCHMARK(CloseDuringADownload)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
