#pragma once

#include "FrameworkApi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as the program's formats want them: read tolerantly (CR LF or LF, a leading
// UTF-8 byte-order mark ignored, UTF-8 or else Latin-1), written with CR LF line ends through
// a save file, so a failed save leaves the old file whole.
class TAMBOR_API TextFile
{
public:
    // Splits into lines without their line ends. A final line end adds no empty line.
    static bool readLines(const QString& path, QStringList* lines, QString* error = nullptr);
    static QStringList splitLines(const QByteArray& data);
    static QString decode(const QByteArray& data);

    // Writes every line followed by "\r\n".
    static bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
    // Writes `text` as it is (the caller chose the line ends).
    static bool writeText(const QString& path, const QString& text, QString* error = nullptr);
};
