#pragma once

#include "FrameworkApi.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text files as the program's formats want them: read tolerantly (line ends as findLineEnd
// takes them, a leading UTF-8 byte-order mark ignored, UTF-8 or else Latin-1), written with
// CR LF line ends through a save file, so a failed save leaves the old file whole. Every reader
// of a text file splits its lines here or through TextLineReader, which uses the same line ends.
class TAMBOR_API TextFile
{
public:
    // Splits into lines without their line ends. A final line end adds no empty line.
    static bool readLines(const QString& path, QStringList* lines, QString* error = nullptr);
    static QStringList splitLines(const QByteArray& data);
    static QString decode(const QByteArray& data);

    // The first line end at or after `from`, or -1 when none follows. *length gets its size and
    // *ends the number of lines it ends. Line ends are taken from the left:
    // - CRs followed by an LF are one line end (CR LF, and CR CR LF from a CR LF file whose
    //   line ends were converted once more), ending one line;
    // - an LF followed by a CR is one line end (LF CR), an LF otherwise is one too;
    // - CRs not followed by an LF are bare CRs, each ending a line, so that n of them end n
    //   lines (the n - 1 after the first empty); CRs that are the last characters given count
    //   as bare.
    // So LF CR LF reads as LF CR and then an LF, two line ends with an empty line between (as
    // LF and then CR LF would), and the empty lines of LF, CR LF and CR files stay as they are.
    static qsizetype findLineEnd(QStringView text, qsizetype from, qsizetype* length, qsizetype* ends);
    static qsizetype findLineEnd(QByteArrayView text, qsizetype from, qsizetype* length, qsizetype* ends);

    // Writes every line followed by "\r\n".
    static bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
    // Writes `text` as it is (the caller chose the line ends).
    static bool writeText(const QString& path, const QString& text, QString* error = nullptr);
};
