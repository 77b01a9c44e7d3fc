#pragma once

#include "FrameworkApi.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text files as the program's formats want them: read tolerantly (CR LF, LF or a bare CR as
// line end, a leading UTF-8 byte-order mark ignored, UTF-8 or else Latin-1), written with CR LF
// line ends through a save file, so a failed save leaves the old file whole. Every reader of a
// text file splits its lines here or through TextLineReader, which uses the same line ends.
class TAMBOR_API TextFile
{
public:
    // Splits into lines without their line ends. A final line end adds no empty line.
    static bool readLines(const QString& path, QStringList* lines, QString* error = nullptr);
    static QStringList splitLines(const QByteArray& data);
    static QString decode(const QByteArray& data);

    // The first line end at or after `from`, or -1 when none follows: CR LF, LF and a bare CR
    // each end a line. *length gets the size of the line end found (1 or 2); a CR that is the
    // last character given counts as a bare CR.
    static qsizetype findLineEnd(QStringView text, qsizetype from, int* length);
    static qsizetype findLineEnd(QByteArrayView text, qsizetype from, int* length);

    // Writes every line followed by "\r\n".
    static bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
    // Writes `text` as it is (the caller chose the line ends).
    static bool writeText(const QString& path, const QString& text, QString* error = nullptr);
};
