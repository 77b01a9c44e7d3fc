#pragma once

#include "FormSpec.h"

#include <QString>
#include <vector>

namespace gate24 {

// A register row of a 24-bit gate driver for the register-row engine: ten cells (cell k =
// data bit k = frame bit 8 + k), the words of the register without CRC, Read, Write and Clear
// Bits, and the value label "0x%04X".
regrows::RowSpec RegisterRow(const QString& key, const QString& title, int address, std::vector<QString> captions,
                             unsigned buttons = regrows::ReadButton | regrows::WriteButton | regrows::ClearButton);

// Captions "<name>\r\n[0]" .. "<name>\r\n[count-1]" of a field's cells, blanks in the name
// breaking the line too ("SEGDRV DLY" over "[0]" on three lines).
std::vector<QString> IndexedCaptions(const QString& name, int count);

} // namespace gate24
