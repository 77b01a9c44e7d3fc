#pragma once

#include <QString>
#include <QStringList>

// "ExpandedDevices.txt" in the application-data folder: the device-tree roots that were left
// expanded, one name per line.
class ExpandedDevicesFile
{
public:
    // <application data>/ExpandedDevices.txt, or "" when the application-data folder is
    // unknown (then nothing is read or written, rather than writing somewhere else).
    static QString path();
    static QStringList read(const QString& path);
    // Creates the folder when needed; false when the file could not be written.
    static bool write(const QString& path, const QStringList& names);
};
