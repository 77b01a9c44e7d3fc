#include "CMainFrame.h"
#include "CTamborApp.h"
#include "ShutdownSignals.h"

#include <QApplication>

#include <cstdio>

namespace {
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "Tambor needs a graphical desktop: no display was found (DISPLAY and "
                             "WAYLAND_DISPLAY are not set).\n");
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambor"));
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));

    CTamborApp app;
    // SIGTERM and SIGINT close the window like File > Exit, so the exit frame goes out and the
    // reader stops.
    bool closed = false;
    ShutdownSignals signals;
    QObject::connect(&signals, &ShutdownSignals::shutdownRequested, &app, [&app, &closed] {
        if (CMainFrame* frame = app.GetMainFrame())
            frame->close();
        else
            closed = true;
    });
    const bool started = app.InitInstance(QCoreApplication::arguments().mid(1));
    CMainFrame* frame = app.GetMainFrame();
    // The window may have been closed already (a signal during a start-up notice).
    if (started && frame && frame->isVisible() && !closed) {
        QObject::connect(frame, &CMainFrame::closed, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
        QApplication::exec();
    }
    app.ExitInstance();
    return 0;
}
