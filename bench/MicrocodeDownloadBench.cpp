// Download All of the Pallix plug-in, and the RAM reads of the data RAM view, through the whole
// program on the zero-latency simulated dongle, one image kind at a time: every frame goes
// through the host's send path and the dongle, and every reply comes back through the reader
// and the frame to the view, which checks or lists it. With no link latency the time per frame
// is what the host costs.
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "MicrocodeChip.h"
#include "SimulatedDongle.h"

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fields of the Pallix download list in list order, and their check boxes.
constexpr int kFields[] = {1040, 1041, 1049, 1046, 1047, 1055, 1043, 1044, 1045, 1051, 1048, 1050};
constexpr int kChecks[] = {1056, 1057, 1065, 1061, 1062, 1068, 1058, 1059, 1060, 1066, 1063, 1067};
constexpr int kDownloadAll = 1042;

QString writeImage(const QString& path, int words)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::uint32_t x = 12345;
    for (int i = 0; i < words; ++i) {
        x = x * 1103515245u + 12345u;
        file.write(QByteArray::number((x >> 13) & 0xFFFF, 2).rightJustified(16, '0') + "\r\n");
    }
    return path;
}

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
        for (int i = 0; i < 12; ++i)
            view->findChild<QCheckBox*>(QString::number(kChecks[i]))->setChecked(false);
        const auto use = [&](int line, int words) {
            view->findChild<QLineEdit*>(QString::number(kFields[line]))
                ->setText(writeImage(images.filePath(QStringLiteral("image%1.txt").arg(line)), words));
            view->findChild<QCheckBox*>(QString::number(kChecks[line]))->setChecked(true);
        };
        switch (state.range(0)) {
        case 0:
            use(0, 1023);
            break;
        case 1:
            use(3, 64);
            use(4, 64);
            use(5, 64);
            break;
        default:
            use(10, 73);
            break;
        }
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

} // namespace
