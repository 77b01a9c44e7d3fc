#pragma once

#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

// For the benchmarks that run the whole program: notices recorded, not shown, and one
// simulated dongle on the bus for the life of the object, of the profile TAMBOR_USB_BACKEND names
// (sim:gen1, ...; the default dongle when it names none).
struct SimulatedDongle
{
    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend = std::make_shared<SimBackend>();
    std::shared_ptr<SimDongle> dongle;

    SimulatedDongle()
    {
        UsbBackend::Install(backend);
        dongle = backend->Attach(SimProfile::FromEnvironment());
    }
    ~SimulatedDongle() { UsbBackend::Install(nullptr); }

    // Starts the application on the dongle (with 32-byte reads when wide) and shows its window
    // once the firmware version is known. False (the benchmark skipped) when start-up failed.
    static bool StartUp(CTamborApp& app, const QString& pluginFolder, bool wide, benchmark::State& state)
    {
        app.SetPluginFolder(pluginFolder);
        if (!app.InitInstance({})) {
            state.SkipWithError("start-up failed");
            return false;
        }
        if (wide) {
            app.DisconnectDongle();
            app.ConnectDongle(true);
        }
        while (app.FirmwareMajor() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        app.GetMainFrame()->show();
        return true;
    }
};

// Writes `steps` (a sequence file's lines) to `path`, loads them into `device`'s sequence view as
// the user does (Load, the file chosen), ticks Loop and clicks Run. False when the file could not
// be written, the view or one of its buttons is missing, or the sequence did not start.
inline bool StartLoopingSequence(CMainFrame* frame, RecordingNotifier& notes, const QString& path, const char* device,
                                 const char* steps)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(steps) < 0)
        return false;
    file.close();
    CFormView* view = frame->ShowDeviceView(QLatin1String(device), QStringLiteral("Sequencial Commands"));
    auto* load = view ? view->findChild<QAbstractButton*>(QStringLiteral("sequence.load")) : nullptr;
    auto* loop = view ? view->findChild<QAbstractButton*>(QStringLiteral("sequence.loop")) : nullptr;
    auto* run = view ? view->findChild<QAbstractButton*>(QStringLiteral("sequence.run")) : nullptr;
    if (!load || !loop || !run)
        return false;
    notes.queueFileName(path);
    load->click();
    loop->click();
    run->click();
    // Run stays disabled while the sequence runs.
    return !run->isEnabled();
}

// Starts a continuous send of `hexWord` (32 bits) in the generic view as the user does. False
// when the view or one of its controls is missing.
inline bool StartContinuousSend(CMainFrame* frame, const QString& hexWord)
{
    CFormView* single = frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Single Command"));
    auto* length = single ? single->findChild<QAbstractButton*>(QStringLiteral("length32")) : nullptr;
    auto* hex = single ? single->findChild<QAbstractButton*>(QStringLiteral("hex")) : nullptr;
    auto* send = single ? single->findChild<QAbstractButton*>(QStringLiteral("sendContinuously")) : nullptr;
    auto* word = single ? single->findChild<QLineEdit*>(QStringLiteral("hexWord")) : nullptr;
    if (!length || !hex || !send || !word)
        return false;
    length->click();
    hex->click();
    word->selectAll();
    QTest::keyClicks(word, hexWord);
    send->click();
    return true;
}

// The program on a simulated dongle with the plug-in of one device alone.
struct OnePlugInProgram
{
    SimulatedDongle sim;
    QTemporaryDir plugins;
    CTamborApp app;

    // Copies Zelkor<device>.so from `pluginFolder` and starts the program as StartUp does.
    bool Start(const QString& pluginFolder, const QString& device, benchmark::State& state)
    {
        const QString module = QStringLiteral("Zelkor%1.so").arg(device);
        QFile::copy(pluginFolder + QLatin1Char('/') + module, plugins.filePath(module));
        return SimulatedDongle::StartUp(app, plugins.path(), false, state);
    }
};
