/*
 * Reading decodes the bytes as UTF-8, with Latin-1 as the fallback, and splits them with
 * lineEndIn, the one line-end scanner behind both the QString and byte overloads of findLineEnd.
 * Writing encodes as UTF-8 through QSaveFile. readLines and splitLines build on decode and
 * findLineEnd, and writeLines joins the lines with CR LF before passing them to writeText.
 */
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
    // Any invalid UTF-8 makes the whole text Latin-1, each byte one character.
    return QString::fromLatin1(data);
}

namespace {
template <typename Char>
qsizetype lineEndIn(const Char* text, qsizetype size, qsizetype from, qsizetype* length, qsizetype* ends)
{
    for (qsizetype i = from; i < size; ++i) {
        if (text[i] == Char('\n')) {
            *length = i + 1 < size && text[i + 1] == Char('\r') ? 2 : 1;
            *ends = 1;
            return i;
        }
        if (text[i] == Char('\r')) {
            // Counts the run of CRs: "a\r\r\nb" gives length 3 and one line end, while "a\r\rb"
            // gives length 2 and two line ends.
            qsizetype next = i + 1;
            while (next < size && text[next] == Char('\r'))
                ++next;
            const bool lf = next < size && text[next] == Char('\n');
            *length = next - i + (lf ? 1 : 0);
            *ends = lf ? 1 : next - i;
            return i;
        }
    }
    return -1;
}
} // namespace

qsizetype TextFile::findLineEnd(QStringView text, qsizetype from, qsizetype* length, qsizetype* ends)
{
    return lineEndIn(text.utf16(), text.size(), from, length, ends);
}

qsizetype TextFile::findLineEnd(QByteArrayView text, qsizetype from, qsizetype* length, qsizetype* ends)
{
    return lineEndIn(text.data(), text.size(), from, length, ends);
}

QStringList TextFile::splitLines(const QByteArray& data)
{
    const QString text = decode(data);
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype length = 0;
        qsizetype ends = 0;
        const qsizetype end = findLineEnd(text, pos, &length, &ends);
        if (end < 0) {
            lines << text.mid(pos);
            break;
        }
        lines << text.mid(pos, end - pos);
        // A run of bare CRs ends more than one line, and each CR after the first adds an empty
        // line.
        for (qsizetype i = 1; i < ends; ++i)
            lines << QString();
        // When the last line end closes the data, pos reaches the size and the loop ends without
        // adding an empty line.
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
    // A short write or a failed commit both report the save file's error text.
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
        // The last line gets a line end too, and an empty list writes an empty file.
        text += QStringLiteral("\r\n");
    }
    return writeText(path, text, error);
}
