#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The session logs of the generic device's views, "Single Command" and "Batch Commands":
// the text of a word's line and the log file's name and type.
class GenericLog
{
public:
    // "0x" + the word in groups of eight bits from the top ("%02X " each; a short last group
    // holds the remaining low bits) + suffix: 0xABC over 12 bits gives "0xAB 0C Sent".
    // bits[i] is bit i of the word; the caller keeps `count` within the bits it holds.
    static QString formatLine(int count, const std::uint8_t* bits, const QString& suffix);
    // The same line written into `out` (kMaxLineLength bytes, no terminator) for a count of
    // at most kMaxBits and a suffix of at most kMaxSuffixLength; returns its length. The log
    // takes every word of a continuous send this way, without a string of its own.
    static constexpr int kMaxBits = 144;
    static constexpr int kMaxSuffixLength = 16;
    static constexpr int kMaxLineLength = 2 + 3 * (kMaxBits / 8) + kMaxSuffixLength;
    static int formatLine(int count, const std::uint8_t* bits, const char* suffix, char* out);

    static QString defaultFileName() { return QStringLiteral("TamborLog.txt"); }
    static QString fileFilter() { return QStringLiteral("Text Files (*.txt);;All Files (*.*)"); }
    // The chosen name with ".txt" added when it has no extension, as the save dialog would.
    static QString withDefaultExtension(const QString& path);
};
