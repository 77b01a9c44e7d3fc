#pragma once

#include "CMainFrame.h"
#include "CTamborApp.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

// For the benchmarks that run the whole program: notices recorded, not shown, and one
// simulated dongle on the bus for the life of the object.
struct SimulatedDongle
{
    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend = std::make_shared<SimBackend>();
    std::shared_ptr<SimDongle> dongle;

    SimulatedDongle()
    {
        UsbBackend::Install(backend);
        dongle = backend->Attach(SimProfile::Larkspur547());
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
