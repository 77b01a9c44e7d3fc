#include "FileVersion.h"

#include <QFile>

namespace {
std::optional<QString> parse(const QByteArray& data, qsizetype begin)
{
    qsizetype end = begin;
    while (end < data.size() && ((data[end] >= '0' && data[end] <= '9') || data[end] == '.'))
        ++end;
    const QList<QByteArray> parts = data.mid(begin, end - begin).split('.');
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
} // namespace

std::optional<QString> FileVersion::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    static const QByteArray tag("TAMBOR_FILEVERSION=");
    // The tag's text can also occur without a version (code that looks for it); take the
    // first occurrence that carries one.
    for (qsizetype at = data.indexOf(tag); at >= 0; at = data.indexOf(tag, at + 1)) {
        if (std::optional<QString> version = parse(data, at + tag.size()))
            return version;
    }
    return std::nullopt;
}
