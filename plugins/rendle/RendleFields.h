#pragma once

#include "RendleRegisters.h"

#include <array>
#include <cstdint>
#include <vector>

// The register cells of the Rendle view together with the combo boxes that edit their
// multi-bit fields, and the rules that keep the two in step, without any widget. The cells
// hold the values Write sends; a combo writes its field into the cells when the user picks an
// entry, and is picked again from the cells when they are clicked or read. Where the view's
// own resets (Clear Bits of the control register, "Enable: No") set combos without their
// cells, the two stay apart until the next click, read or pick.
class RendleFields
{
public:
    enum Combo { CurrentLimit, SlewRate, InputMode, InputSelection, Direction, Recirculation, Activate, OverVoltage,
                 kCombos };

    struct ComboSpec
    {
        int id;
        const char* caption;
        std::vector<const char*> entries;
        int initial;
    };
    static const std::array<ComboSpec, kCombos>& Combos();

    // Entries of the combos whose index means something beyond the cells.
    static constexpr int kHBridge = 0, kHalfBridge = 1;
    static constexpr int kForward = 0, kReverse = 1;
    static constexpr int kHighSide = 0, kLowSide = 1;

    RendleFields();

    std::uint16_t Cells(int reg) const { return m_cells[std::size_t(reg)]; }
    bool Cell(int reg, int bit) const { return (Cells(reg) >> bit) & 1u; }
    int Selection(Combo combo) const { return m_selection[std::size_t(combo)]; }
    bool RecirculationEnabled() const { return m_recirculationEnabled; }

    // The user picked entry `index` of `combo`: its field goes into the cells. The mode sets
    // MODE, VIN1 and VIN2 and whether "Recirculation" may be chosen; the direction only VIN1
    // and VIN2, as the mode combo says. An index outside the list changes nothing.
    void Choose(Combo combo, int index);
    // A click turned cell `bit` of `reg` to `on`: the combo that shows that cell follows.
    void CellClicked(int reg, int bit, bool on);
    // A read of `reg` answered `value`: the row takes it and its combos follow it (all but
    // "Direction", which no cell tells).
    void Painted(int reg, std::uint16_t value);
    // Clear Bits of `reg`: its cells to 0. The mask register puts "Over Voltage Protection"
    // back to "Enabled"; the control register puts its six combos on their first entries.
    void Clear(int reg);
    // "Enable: No": the control combos back to their start, VIN1 and VIN2 cleared,
    // "Recirculation" back to "High-Side" and locked, "Activate" to "No".
    void EnableNo();

    // The VIN1, VIN2 pair of a mode and direction.
    static std::uint16_t DirectionBits(int mode, int direction);

private:
    void SetBit(int reg, int bit, bool on);
    void SetField(int reg, std::initializer_list<int> bits, int value);
    int Field(int reg, std::initializer_list<int> bits) const;
    void Follow(int reg, int bit);

    std::array<std::uint16_t, RendleRegisters::kRows> m_cells{};
    std::array<int, kCombos> m_selection{};
    bool m_recirculationEnabled = false;
};
