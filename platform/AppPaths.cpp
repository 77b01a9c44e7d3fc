#include "AppPaths.h"

#include <QCoreApplication>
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

std::unique_ptr<QSettings> AppPaths::settings()
{
    return std::make_unique<QSettings>(QStringLiteral("Ostrand"), QStringLiteral("Tambor"));
}

QString AppPaths::driveCRoot()
{
    const QString fromEnv = qEnvironmentVariable("TAMBOR_DRIVE_C");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return appDataDir() + QStringLiteral("/drive_c");
}

QString AppPaths::mapDriveC(QStringView windowsPath)
{
    QString rest = windowsPath.toString();
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':') && rest.at(0).toUpper() == QLatin1Char('C')) {
        rest = rest.mid(2);
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return driveCRoot() + QLatin1Char('/') + rest;
    }
    return rest;
}

bool AppPaths::markerExists(QStringView windowsPath)
{
    return QFileInfo::exists(mapDriveC(windowsPath));
}
