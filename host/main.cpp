#include "ShutdownSignals.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambor"));
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tambor"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exitAction = file->addAction(QStringLiteral("E&xit"));
    QObject::connect(exitAction, &QAction::triggered, &window, &QMainWindow::close);

    ShutdownSignals signals;
    QObject::connect(&signals, &ShutdownSignals::shutdownRequested, &window, &QMainWindow::close);

    window.resize(1024, 720);
    window.show();
    return app.exec();
}
