#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The session log of the "Single Command" view: its lines and its file.
class GenericLog
{
public:
    // "0x" + the word in groups of eight bits from the top ("%02X " each; a short last group
    // holds the remaining low bits) + suffix: 0xABC over 12 bits gives "0xAB 0C Sent".
    // bits[i] is bit i of the word; the caller keeps `count` within the bits it holds.
    static QString formatLine(int count, const std::uint8_t* bits, const QString& suffix);

    static QString defaultFileName() { return QStringLiteral("TamborLog.txt"); }
    static QString fileFilter() { return QStringLiteral("Text Files (*.txt);;All Files (*.*)"); }
    // The chosen name with ".txt" added when it has no extension, as the save dialog would.
    static QString withDefaultExtension(const QString& path);
    // Every line followed by CR LF; false when the file could not be written.
    static bool save(const QString& path, const QStringList& lines);
};
