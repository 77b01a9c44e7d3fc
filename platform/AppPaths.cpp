#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString AppPaths::executableDir()
{
    return QCoreApplication::applicationDirPath();
}

QString AppPaths::pluginsDir()
{
    return executableDir() + QStringLiteral("/Plugins");
}

QString AppPaths::appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tambor");
}

QString AppPaths::savePath(const QString& fileName)
{
    return QDir::home().filePath(fileName);
}

std::unique_ptr<QSettings> AppPaths::settings()
{
    return std::make_unique<QSettings>(QStringLiteral("Ostrand"), QStringLiteral("Tambor"));
}

namespace {
// The folder the program was started in. The plug-in loader later makes the plug-ins folder
// the current one, so a relative TAMBOR_DRIVE_C is resolved against this, not against
// whatever folder is current when a marker is looked up.
QString& startFolder()
{
    static QString folder;
    return folder;
}

void rememberStartFolder()
{
    if (startFolder().isEmpty())
        startFolder() = QDir::currentPath();
}
Q_COREAPP_STARTUP_FUNCTION(rememberStartFolder)
} // namespace

QString AppPaths::driveCRoot()
{
    const QString fromEnv = qEnvironmentVariable("TAMBOR_DRIVE_C");
    if (fromEnv.isEmpty())
        return appDataDir() + QStringLiteral("/drive_c");
    if (QDir::isAbsolutePath(fromEnv))
        return fromEnv;
    rememberStartFolder();
    return QDir::cleanPath(QDir(startFolder()).absoluteFilePath(fromEnv));
}

namespace {
// "C:" or "c:" at the start: a path on drive C.
bool onDriveC(const QString& path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') &&
           (path.at(0) == QLatin1Char('C') || path.at(0) == QLatin1Char('c'));
}
} // namespace

QString AppPaths::mapDriveC(QStringView windowsPath)
{
    QString rest = windowsPath.toString();
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!onDriveC(rest))
        return rest;
    // The rest is taken from the drive's root however it is written ("C:x", "C:/x", doubled
    // separators); "." and ".." are resolved here, and a ".." that would climb out of the
    // drive-C folder makes the path refused, so no marker is ever looked for outside it.
    QStringList parts;
    for (const QString& part : rest.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
            continue;
        }
        parts << part;
    }
    QString root = driveCRoot();
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return parts.isEmpty() ? root : root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

bool AppPaths::markerExists(QStringView windowsPath)
{
    // Markers live on drive C only: a relative or other-drive path is never looked up in the
    // current folder.
    if (!onDriveC(windowsPath.toString()))
        return false;
    const QString path = mapDriveC(windowsPath);
    return !path.isEmpty() && QFileInfo::exists(path);
}
