#include "FileVersion.h"

#include <QFile>

std::optional<QString> FileVersion::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    static const QByteArray tag("TAMBOR_FILEVERSION=");
    const qsizetype at = data.indexOf(tag);
    if (at < 0)
        return std::nullopt;
    qsizetype end = at + tag.size();
    while (end < data.size() && ((data[end] >= '0' && data[end] <= '9') || data[end] == '.'))
        ++end;
    const QByteArray value = data.mid(at + tag.size(), end - at - tag.size());
    const QList<QByteArray> parts = value.split('.');
    if (parts.size() != 4)
        return std::nullopt;
    QStringList numbers;
    for (const QByteArray& p : parts) {
        bool ok = false;
        const uint n = p.toUInt(&ok);
        if (!ok || n > 0xFFFF)
            return std::nullopt;
        numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char('.'));
}
