// Download All of the Pallix plug-in through the whole program on the zero-latency simulated
// dongle, one image kind at a time: every frame goes through the host's send path and the
// dongle, and every reply comes back through the reader and the frame to the view, which
// checks it. With no link latency the time per frame is what the host costs.
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "MicrocodeChip.h"
#include "SimulatedDongle.h"

#include <QApplication>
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

// state.range(0): 0 = code RAM 1 (1023 words), 1 = the data RAM (three files of 64 words),
// 2 = the IO register file (73 words in three bursts). state.range(1): 1 = the window on the
// screen, the word bar, the status panes and the download status following the frames (at
// most once per screen refresh); 0 = the window hidden, which leaves the send path, the reply
// path and the plug-in's own work.
void MicrocodeDownload(benchmark::State& state)
{
    SimulatedDongle sim;
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
    sim.dongle->SetChipModel(0, chip);
    QTemporaryDir plugins;
    QTemporaryDir images;
    QFile::copy(QStringLiteral(TAMBOR_PLUGIN_DIR "/ZelkorPallix.so"), plugins.filePath(QStringLiteral("ZelkorPallix.so")));
    {
        CTamborApp app;
        if (!SimulatedDongle::StartUp(app, plugins.path(), false, state))
            return;
        CMainFrame* frame = app.GetMainFrame();
        CFormView* view = frame->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
        auto* download = view ? view->findChild<QPushButton*>(QString::number(kDownloadAll)) : nullptr;
        if (!download) {
            state.SkipWithError("no microcode view (is ZelkorPallix.so built?)");
            return;
        }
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
        if (state.range(1) == 0)
            frame->hide();
        double frames = 0;
        for (auto _ : state) {
            chip->ClearLog();
            sim.notes.clear();
            download->click();
            if (sim.notes.texts() != QStringList{QStringLiteral("Download Complete")}) {
                state.SkipWithError(qPrintable(sim.notes.texts().join(QLatin1Char(' '))));
                break;
            }
            frames += double(chip->Log().size());
        }
        state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
        state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["time_per_frame"] =
            benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        app.ExitInstance();
    }
}
BENCHMARK(MicrocodeDownload)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"kind", "shown"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
