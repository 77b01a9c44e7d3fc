/*
 * Builds the row descriptions and cell captions for a 24-bit gate driver's register rows.
 * RegisterRow fills one regrows::RowSpec from an address, and IndexedCaptions makes the per-cell
 * captions such a row takes.
 */
#include "Gate24Rows.h"

#include "Gate24Frame.h"

namespace gate24 {

regrows::RowSpec RegisterRow(const QString& key, const QString& title, int address, std::vector<QString> captions,
                             unsigned buttons)
{
    regrows::RowSpec row;
    row.key = key;
    row.title = title;
    row.captions = std::move(captions);
    row.buttons = buttons;
    // The write word is the read word with kWriteFlag OR'd in, so both words address the same
    // register.
    row.readWord = ReadWord(address);
    row.writeWord = kWriteFlag | ReadWord(address);
    // Data and reply both sit 8 bits up in the frame, so cell k is frame bit 8 + k.
    row.dataShift = 8;
    row.replyShift = 8;
    row.valueFormat = QStringLiteral("0x%04X");
    return row;
}

std::vector<QString> IndexedCaptions(const QString& name, int count)
{
    QString stem = name;
    // Each blank becomes a line break, so a multi-word name stacks one word per line above the
    // index.
    stem.replace(QLatin1Char(' '), QStringLiteral("\r\n"));
    std::vector<QString> captions;
    // A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i)
        captions.push_back(stem + QStringLiteral("\r\n[%1]").arg(i));
    return captions;
}

} // namespace gate24
