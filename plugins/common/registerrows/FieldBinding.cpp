/*
 * Converts between a field's code and the bits of its row. Place and Gather move code bit i to and
 * from cell cells[i]. Listed filters entries by test mode, and PositionOf and PositionFromCells
 * map a row value back to a listed position.
 */
#include "FieldBinding.h"

namespace regrows {

namespace {
// Cells outside 0..31 map to no bit, so Place and Gather pass over them.
std::uint32_t cellBit(int cell) { return (cell >= 0 && cell < 32) ? (1u << cell) : 0u; }
} // namespace

std::uint32_t FieldBinding::Place(const FieldSpec& field, std::uint32_t code, std::uint32_t rowValue)
{
    // The clear mask goes first, then each listed cell is set or cleared. For example, with cells
    // {4,2} and code 0b01, value 0xFF becomes 0xFB: cell 4 is set and cell 2 is cleared.
    rowValue &= ~field.clearMask;
    for (std::size_t i = 0; i < field.cells.size(); ++i) {
        const std::uint32_t bit = cellBit(field.cells[i]);
        // Code bits past 31 count as 0, which keeps the shift within range.
        const bool on = i < 32 && ((code >> i) & 1u);
        rowValue = on ? (rowValue | bit) : (rowValue & ~bit);
    }
    return rowValue;
}

std::uint32_t FieldBinding::Gather(const FieldSpec& field, std::uint32_t rowValue)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < field.cells.size() && i < 32; ++i)
        if (rowValue & cellBit(field.cells[i]))
            code |= 1u << i;
    return code;
}

std::vector<FieldEntry> FieldBinding::Listed(const FieldSpec& field, bool testMode)
{
    std::vector<FieldEntry> out;
    for (const FieldEntry& e : field.entries)
        if (testMode || !e.markerOnly)
            out.push_back(e);
    return out;
}

int FieldBinding::PositionOf(const std::vector<FieldEntry>& listed, std::uint32_t code)
{
    // With duplicate codes, the first listed position wins.
    for (std::size_t p = 0; p < listed.size(); ++p)
        if (listed[p].code == code)
            return int(p);
    return -1;
}

int FieldBinding::PositionFromCells(const FieldSpec& field, const std::vector<FieldEntry>& listed,
                                    std::uint32_t& rowValue)
{
    if (field.fromCells) {
        // The field's rule gets the row value by reference and may change it. A position it
        // returns outside the list becomes -1.
        const int p = field.fromCells(rowValue);
        return (p >= 0 && p < int(listed.size())) ? p : -1;
    }
    return PositionOf(listed, Gather(field, rowValue));
}

std::vector<FieldEntry> FieldBinding::Positional(const std::vector<QString>& texts)
{
    std::vector<FieldEntry> out;
    // Each entry's code is its index, and none is markerOnly.
    for (std::size_t p = 0; p < texts.size(); ++p)
        out.push_back({texts[p], std::uint32_t(p), false});
    return out;
}

} // namespace regrows
