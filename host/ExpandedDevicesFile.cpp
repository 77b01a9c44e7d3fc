/*
 * Reads and writes the list of expanded device roots as a text file, with one name per line and
 * each name followed by a newline.
 */
#include "ExpandedDevicesFile.h"

#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ExpandedDevicesFile::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Tambor/ExpandedDevices.txt");
}

QStringList ExpandedDevicesFile::read(const QString& path)
{
    QStringList lines;
    // An empty path and a failed read both give an empty list.
    if (path.isEmpty() || !TextFile::readLines(path, &lines))
        return {};
    return lines;
}

bool ExpandedDevicesFile::write(const QString& path, const QStringList& names)
{
    if (path.isEmpty())
        return false;
    // The folder is made first; if mkpath fails, that shows only as writeText failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString text;
    for (const QString& name : names)
        text += name + QLatin1Char('\n');
    return TextFile::writeText(path, text);
}
