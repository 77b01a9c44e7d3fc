#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace microcode {

// The bit labels of a register written as runs of bits, bit 0 first:
//   "0-5 ck_per; 6-15 x"                 bits 0..5 "ck_per", bits 6..15 "x"
//   "0-7 Control Reg/Bit {0..7}"         one label per bit, counting with the bit
// A slash stands for a line break inside a label (stored as "\r\n", as cell captions take it).
class LabelRuns
{
public:
    static constexpr int kBits = 16;

    struct Result
    {
        QStringList labels; // 16 labels, bit 0 first; empty on error
        QString error;      // why the notation was refused
        bool ok() const { return error.isEmpty(); }
    };

    // Every bit must be named exactly once; a counted run must count as many labels as it
    // has bits.
    static Result Expand(QStringView notation);
};

} // namespace microcode
