#pragma once

#include "FormSpec.h"

#include <cstdint>
#include <vector>

namespace regrows {

// Moves codes between a field and its cells: position in the list to cells and back.
class FieldBinding
{
public:
    // The row's value with the field's clear mask cleared and bit i of `code` in cell cells[i].
    static std::uint32_t Place(const FieldSpec& field, std::uint32_t code, std::uint32_t rowValue);
    // The code the field's cells hold: bit i from cell cells[i].
    static std::uint32_t Gather(const FieldSpec& field, std::uint32_t rowValue);
    // The entries a list shows, markerOnly ones only in test mode.
    static std::vector<FieldEntry> Listed(const FieldSpec& field, bool testMode);
    // The first listed position whose code is `code`; -1 when none.
    static int PositionOf(const std::vector<FieldEntry>& listed, std::uint32_t code);
    // The position the cells select (the field's own rule first, if it has one); may adjust
    // `rowValue`.
    static int PositionFromCells(const FieldSpec& field, const std::vector<FieldEntry>& listed, std::uint32_t& rowValue);
    // Entries whose code is their position (lists of settings in code order).
    static std::vector<FieldEntry> Positional(const std::vector<QString>& texts);
};

} // namespace regrows
