#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace templatea {

// The sequence file: one entry of the sequence list per line, exactly as held ("name,value"),
// each line ending in CR LF; no header, no trailer.
class SequenceFile
{
public:
    // Written through a save file: a failure leaves the old file whole. `error` gets the reason.
    static bool Save(const QString& path, const QStringList& steps, QString* error = nullptr);
    // Every line (LF or CR LF) is one entry, unchanged; an empty line is an empty entry.
    static bool Load(const QString& path, QStringList* steps, QString* error = nullptr);

    // Splits an entry at its first comma; no comma: empty name, the whole entry as value.
    static void SplitEntry(const QString& entry, QString* name, QString* value);

    // Leading white space, an optional sign ("-" negates modulo 2^32), for base 16 an optional
    // "0x" before a hex digit, then digits up to the first other character. No digits gives 0;
    // a value beyond 32 bits gives 0xFFFFFFFF. `complete` tells whether the text is nothing but
    // such a number that fits in 32 bits, without sign (blanks around it allowed): a value a
    // runner may send as it is.
    static std::uint32_t ParseUnsigned32(QStringView text, int base, bool* complete = nullptr);
};

} // namespace templatea
