#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace microcode {

// Where a RAM read lists each word and how: word i goes to column firstColumn + i / perColumn
// as line i % perColumn, shown with its bits, or marked when its reply did not come or came cut
// short.
class DataRamListing
{
public:
    struct Line
    {
        int column = 0;
        QString text;
        bool operator==(const Line&) const = default;
    };

    DataRamListing() = default;
    DataRamListing(int firstColumn, int perColumn);

    // The line of word `word` whose reply of `count` bits came.
    Line Word(int word, const std::uint8_t* bits, std::size_t count) const;
    // The line of word `word` whose reply did not come.
    Line NoReply(int word) const;
    // The line of word `word` whose reply came cut short: the dongle answered, but not the word.
    Line CutShort(int word) const;
    int ColumnOf(int word) const;

    // "05 - 0000110000001010 0x0C0A": the line number, the reply's bits from the highest, and
    // the low 16 bits as hexadecimal.
    static QString Format(int lineNumber, const std::uint8_t* bits, std::size_t count);
    // "05 - no reply": an address whose word did not come.
    static QString MissingLine(int lineNumber);
    // "05 - reply cut short": an address whose reply came without all its bits.
    static QString CutShortLine(int lineNumber);

private:
    int m_firstColumn = 0;
    int m_perColumn = 1;
};

} // namespace microcode
