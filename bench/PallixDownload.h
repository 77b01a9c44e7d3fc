#pragma once

#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "PallixBesideEchoChip.h"
#include "SimFaults.h"
#include "SimulatedDongle.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

// The download list of the Pallix "Micro Code" view as the benchmarks fill it: image files of
// pseudo-random 16-bit words, in a folder of the benchmark's own.
namespace pallix_images {

// Fields of the download list in list order, and their check boxes.
constexpr int kFields[] = {1040, 1041, 1049, 1046, 1047, 1055, 1043, 1044, 1045, 1051, 1048, 1050};
constexpr int kChecks[] = {1056, 1057, 1065, 1061, 1062, 1068, 1058, 1059, 1060, 1066, 1063, 1067};
constexpr int kDownloadAll = 1042;

inline QString writeImage(const QString& path, int words)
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

// Ticks the items of one image kind only, each with an image file in `folder`: 0 = code RAM 1
// (1023 words), 1 = the data RAM (three files of 64 words), 2 = the IO register file (73 words
// in three bursts).
inline void useImages(CFormView* view, const QTemporaryDir& folder, int kind)
{
    for (int i = 0; i < 12; ++i)
        view->findChild<QCheckBox*>(QString::number(kChecks[i]))->setChecked(false);
    const auto use = [&](int line, int words) {
        view->findChild<QLineEdit*>(QString::number(kFields[line]))
            ->setText(writeImage(folder.filePath(QStringLiteral("image%1.txt").arg(line)), words));
        view->findChild<QCheckBox*>(QString::number(kChecks[line]))->setChecked(true);
    };
    switch (kind) {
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
}

} // namespace pallix_images

// The program with the Pallix and Lunmark plug-ins, a download of one image kind (useImages;
// the data RAM unless told) ready in the Pallix "Micro Code" view, a Lunmark sequence (two writes and a short wait)
// looping beside it and, with `send`, a continuous send of the generic view as well.
struct DownloadBesideOthers
{
    SimulatedDongle sim;
    QTemporaryDir plugins;
    QTemporaryDir files;
    std::shared_ptr<PallixBesideEchoChip> bus = std::make_shared<PallixBesideEchoChip>();
    CTamborApp app;
    CFormView* view = nullptr;
    QPushButton* download = nullptr;

    bool Start(const SimFaults& faults, bool send, benchmark::State& state, int kind = 1)
    {
        sim.dongle->SetChipModel(0, bus);
        sim.dongle->SetChipModel(1, bus);
        for (const char* module : {"ZelkorPallix.so", "ZelkorLunmark.so"})
            QFile::copy(QStringLiteral(TAMBOR_PLUGIN_DIR "/") + QLatin1String(module), plugins.filePath(QLatin1String(module)));
        if (!SimulatedDongle::StartUp(app, plugins.path(), false, state))
            return false;
        CMainFrame* frame = app.GetMainFrame();
        view = frame->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
        download = view ? view->findChild<QPushButton*>(QString::number(pallix_images::kDownloadAll)) : nullptr;
        if (!download || !StartSequence(frame) || (send && !StartContinuousSend(frame, QStringLiteral("46000000")))) {
            state.SkipWithError("a view or a sender is missing (are the Pallix and Lunmark plug-ins built?)");
            return false;
        }
        view = frame->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
        pallix_images::useImages(view, files, kind);
        sim.dongle->SetFaults(faults);
        return true;
    }
    bool StartSequence(CMainFrame* frame)
    {
        return StartLoopingSequence(frame, sim.notes, files.filePath(QStringLiteral("sequence.txt")), "Lunmark",
                                    "Config Write,46000033\r\nConfig Write,46000044\r\nWait,3\r\n");
    }
};
