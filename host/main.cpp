#include "CMainFrame.h"
#include "CTamborApp.h"
#include "ShutdownSignals.h"
#include "SimEnvironment.h"
#include "WheelFocusFilter.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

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
    // A simulated dongle, chip or fault that does not exist is refused before anything starts.
    const QString simProblems = SimEnvironment::Problems();
    if (!simProblems.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(simProblems));
        return 2;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambor"));
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));
    WheelFocusFilter::install();

    CTamborApp app;
    // SIGTERM and SIGINT close the window like File > Exit, so the exit frame goes out and the
    // reader stops.
    // A modal box open at that moment (a start-up notice, "Not Found", a question) is dismissed
    // first, and so is any box that start-up or shut-down opens after it, or the program would
    // wait for a user who asked it to end.
    bool closed = false;
    // The handler stays after `signals` is gone: a SIGTERM during the tear-down below finds
    // the program already ending cleanly, and must not kill it with the default action.
    ShutdownSignals signals(nullptr, ShutdownSignals::Afterwards::KeepIgnoring);
    QTimer dismissModal;
    dismissModal.setInterval(50);
    QObject::connect(&dismissModal, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QObject::connect(&signals, &ShutdownSignals::shutdownRequested, &app, [&app, &closed, &dismissModal] {
        closed = true;
        if (!dismissModal.isActive()) {
            dismissModal.start();
            Q_EMIT dismissModal.timeout({});
        }
        if (CMainFrame* frame = app.GetMainFrame())
            QTimer::singleShot(0, frame, [frame, &dismissModal] {
                // Unsaved changes: the "save changes?" question is dismissed as Cancel, so the
                // window stays and nothing is lost; from then on boxes are the user's again.
                if (!frame->close())
                    dismissModal.stop();
            });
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
