#include "TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString TextFile::decode(const QByteArray& raw)
{
    QByteArray data = raw;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

namespace {
template <typename Char>
qsizetype lineEndIn(const Char* text, qsizetype size, qsizetype from, int* length)
{
    for (qsizetype i = from; i < size; ++i) {
        if (text[i] == Char('\n')) {
            *length = 1;
            return i;
        }
        if (text[i] == Char('\r')) {
            *length = i + 1 < size && text[i + 1] == Char('\n') ? 2 : 1;
            return i;
        }
    }
    return -1;
}
} // namespace

qsizetype TextFile::findLineEnd(QStringView text, qsizetype from, int* length)
{
    return lineEndIn(text.utf16(), text.size(), from, length);
}

qsizetype TextFile::findLineEnd(QByteArrayView text, qsizetype from, int* length)
{
    return lineEndIn(text.data(), text.size(), from, length);
}

QStringList TextFile::splitLines(const QByteArray& data)
{
    const QString text = decode(data);
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        int length = 0;
        const qsizetype end = findLineEnd(text, pos, &length);
        if (end < 0) {
            lines << text.mid(pos);
            break;
        }
        lines << text.mid(pos, end - pos);
        pos = end + length;
    }
    return lines;
}

bool TextFile::readLines(const QString& path, QStringList* lines, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFile::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (lines)
        *lines = splitLines(data);
    return true;
}

bool TextFile::writeText(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, file-size limit) shows in write()'s count:
    // a buffered flush at commit() can drop the rest and still report success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = text.toUtf8();
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool TextFile::writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return writeText(path, text, error);
}
