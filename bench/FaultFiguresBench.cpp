// The whole program on the simulated dongle under the standing faults of TAMBOR_SIM_FAULTS (the
// same forms as for the program, e.g. "drop:3,latency:2000"; none: no fault): what a lost or
// late reply costs a continuous send and a microcode download, whether the window stood still,
// whether a packet ever found the dongle's reply queue full, and whether the exit frame was the
// last packet on the wire when the program ended. Each case runs once, in real time: run it
// beside the same case of another build to compare the two.
//
//   words       packets written during the send (polls and the probe included)
//   spi_words   of them, SPI words (the send's and the view's)
//   commands    of them, command packets (polls)
//   download_ms from the click on "Download All" until it returned
//   stall_ms    the longest the window's event loop stood still meanwhile
//   found_full  packets that found the dongle's reply queue full and waited for room
//   exit_last   1 when the exit frame was the last packet written; exit_ms the time the end took
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "LoopStallMeter.h"
#include "MicrocodeChip.h"
#include "PallixDownload.h"
#include "SimChipCatalog.h"
#include "SimFaults.h"
#include "SimulatedDongle.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The faults asked for; false (the benchmark skipped) when they cannot be read.
bool faultsAskedFor(SimFaults* faults, benchmark::State& state)
{
    const char* text = std::getenv("TAMBOR_SIM_FAULTS");
    QString problem;
    if (text && *text && !SimFaults::Parse(QString::fromLocal8Bit(text), faults, &problem)) {
        state.SkipWithError(qPrintable(problem));
        return false;
    }
    return true;
}

// Ends the program as File > Exit does, and tells how the end went.
void endAndCount(benchmark::State& state, CTamborApp& app, const SimDongle& dongle)
{
    QElapsedTimer clock;
    clock.start();
    app.GetMainFrame()->close();
    app.ExitInstance();
    state.counters["exit_ms"] = double(clock.elapsed());
    const std::vector<SimOutRecord> out = dongle.OutLog();
    state.counters["exit_last"] = !out.empty() && out.back().kind == SimOutRecord::Kind::ExitFrame ? 1 : 0;
    state.counters["found_full"] = double(dongle.WritesThatFoundItFull());
}

// A continuous send of the generic "Single Command" view for range(0) seconds, with the plug-in
// Zelkor<module>.so and the simulated `chip`; with `shown`, that device's view of `group` shown
// meanwhile.
void sendFor(benchmark::State& state, const char* module, const char* chip, const char* shown = nullptr,
             const char* group = nullptr)
{
    SimFaults faults;
    if (!faultsAskedFor(&faults, state))
        return;
    for (auto _ : state) {
        OnePlugInProgram program;
        program.sim.dongle->SetChipModel(0, MakeSimChip(QLatin1String(chip)));
        if (!program.Start(QStringLiteral(TAMBOR_PLUGIN_DIR), QLatin1String(module), state))
            return;
        program.sim.dongle->SetFaults(faults);
        CMainFrame* frame = program.app.GetMainFrame();
        LoopStallMeter stalls;
        stalls.Start();
        const std::size_t before = program.sim.dongle->OutCount();
        const std::size_t wordsBefore = program.sim.dongle->WordsClocked();
        if (!StartContinuousSend(frame, QStringLiteral("46000000")) ||
            (shown && !frame->ShowDeviceView(QLatin1String(shown), QLatin1String(group)))) {
            state.SkipWithError("a view is missing");
            return;
        }
        RunLoopFor(int(state.range(0)) * 1000);
        stalls.Stop();
        state.counters["words"] = double(program.sim.dongle->OutCount() - before);
        state.counters["spi_words"] = double(program.sim.dongle->WordsClocked() - wordsBefore);
        state.counters["stall_ms"] = double(stalls.WorstNs()) / 1e6;
        const std::vector<SimOutRecord> out = program.sim.dongle->OutLog();
        state.counters["commands"] = double(std::count_if(out.begin(), out.end(), [](const SimOutRecord& r) {
            return r.kind == SimOutRecord::Kind::Command;
        }));
        endAndCount(state, program.app, *program.sim.dongle);
    }
}

void ContinuousSend(benchmark::State& state)
{
    sendFor(state, "Lunmark", "lunmark");
}
BENCHMARK(ContinuousSend)->Arg(20)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Beside it a view that polls the dongle while it is shown (range(1)): 0 the Rendle "Registers"
// view, which reads its registers and polls the fault input every 500 ms; 1 the Jorvane
// "Status" view, which polls the digital inputs; 2 the Orrick "PWM Test" view, which polls its
// status flags and motor current.
void ContinuousSendBesidePolls(benchmark::State& state)
{
    switch (state.range(1)) {
    case 0:
        sendFor(state, "Rendle", "rendle", "Sollan/Rendle", "Registers");
        break;
    case 1:
        sendFor(state, "Jorvane", "jorvane", "Jorvane", "Status");
        break;
    default:
        sendFor(state, "Orrick", "orrick", "Orrick", "PWM Test");
        break;
    }
}
BENCHMARK(ContinuousSendBesidePolls)
    ->ArgsProduct({{8}, {0, 1, 2}})
    ->ArgNames({"", "view"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "Download All" of the Pallix view, one image kind (range(0), see useImages), the window shown.
void Download(benchmark::State& state)
{
    SimFaults faults;
    if (!faultsAskedFor(&faults, state))
        return;
    for (auto _ : state) {
        auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
        QTemporaryDir images;
        OnePlugInProgram program;
        program.sim.dongle->SetChipModel(0, chip);
        if (!program.Start(QStringLiteral(TAMBOR_PLUGIN_DIR), QStringLiteral("Pallix"), state))
            return;
        CFormView* view =
            program.app.GetMainFrame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
        auto* download = view ? view->findChild<QPushButton*>(QString::number(pallix_images::kDownloadAll)) : nullptr;
        if (!download) {
            state.SkipWithError("no Pallix view (is ZelkorPallix.so built?)");
            return;
        }
        pallix_images::useImages(view, images, int(state.range(0)));
        program.sim.dongle->SetFaults(faults);
        LoopStallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        stalls.Start();
        download->click();
        stalls.Stop();
        state.counters["download_ms"] = double(clock.elapsed());
        state.counters["stall_ms"] = double(stalls.WorstNs()) / 1e6;
        endAndCount(state, program.app, *program.sim.dongle);
    }
}
BENCHMARK(Download)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same beside a looping Lunmark sequence (range(1) = 1: and a continuous send).
void DownloadBesideOthers_(benchmark::State& state)
{
    SimFaults faults;
    if (!faultsAskedFor(&faults, state))
        return;
    for (auto _ : state) {
        DownloadBesideOthers program;
        if (!program.Start(faults, state.range(1) != 0, state, int(state.range(0))))
            return;
        LoopStallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        stalls.Start();
        program.download->click();
        stalls.Stop();
        state.counters["download_ms"] = double(clock.elapsed());
        state.counters["stall_ms"] = double(stalls.WorstNs()) / 1e6;
        endAndCount(state, program.app, *program.sim.dongle);
    }
}
BENCHMARK(DownloadBesideOthers_)
    ->Name("DownloadBesideOthers")
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"kind", "send"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
