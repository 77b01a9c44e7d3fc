/*
 * Gives each test run a temporary root with fresh config, data and drive C: folders and points the
 * environment variables at them; reset empties them between tests.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_root;

void makeFresh(const QString& path)
{
    // Removing and recreating leaves each folder existing and empty, whether or not it existed
    // before.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}
} // namespace

void TestEnvironment::setUp()
{
    // Replacing the pointer deletes any earlier QTemporaryDir, which removes its folder.
    g_root = std::make_unique<QTemporaryDir>();
    ::setenv("XDG_CONFIG_HOME", qPrintable(configHome()), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(dataHome()), 1);
    ::setenv("TAMBOR_DRIVE_C", qPrintable(driveC()), 1);
    // A platform chosen from outside the run is kept; otherwise the tests run offscreen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    reset();
}

QString TestEnvironment::root()
{
    return g_root ? g_root->path() : QString();
}

QString TestEnvironment::configHome() { return root() + QStringLiteral("/config"); }
QString TestEnvironment::dataHome() { return root() + QStringLiteral("/data"); }
QString TestEnvironment::driveC() { return root() + QStringLiteral("/drive_c"); }

void TestEnvironment::reset()
{
    makeFresh(configHome());
    makeFresh(dataHome());
    makeFresh(driveC());
}

QString TestEnvironment::binDir()
{
    // Empty when the variable is unset.
    return qEnvironmentVariable("TAMBOR_BIN_DIR");
}
