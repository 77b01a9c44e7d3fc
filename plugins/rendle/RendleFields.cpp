/*
 * Keeps the four register rows as bit masks next to the eight combo selections and translates
 * between them both ways. Choose writes a combo's index into its cells, while CellClicked and
 * Painted call Follow so the combos are picked again from the cells. Multi-bit fields go through
 * ordered bit lists, the first listed cell holding the lowest bit of the field's value. Clear and
 * EnableNo set selections directly and leave most cells as they are.
 */
#include "RendleFields.h"

namespace {
using R = RendleRegisters;
// ILIM0 carries bit 0 of the index, so index 2 ("8.8") sets ILIM1 and clears ILIM0.
constexpr std::initializer_list<int> kIlim = {R::ILIM0, R::ILIM1};
// Example: index 5 ("1.0") is binary 101, so it sets SR0 and SR2 and clears SR1.
constexpr std::initializer_list<int> kSlew = {R::SR0, R::SR1, R::SR2};
} // namespace

const std::array<RendleFields::ComboSpec, RendleFields::kCombos>& RendleFields::Combos()
{
    static const std::array<ComboSpec, kCombos> combos{{
        {3002, "Current Limit (A)", {"5.4", "7.0", "8.8", "10.7"}, 1},
        {3004, "Slew Rate (V/us)", {"Bypass", "16.0", "8.0", "4.0", "2.0", "1.0", "0.5", "0.25"}, 4},
        {3005, "Input Control Mode", {"H-Bridge", "Half-Bridge"}, 0},
        {3006, "Input Control Selection", {"Parallel", "SPI"}, 0},
        {3007, "Direction", {"Forward", "Reverse"}, 0},
        {3012, "Recirculation", {"High-Side", "Low-Side"}, 0},
        {3017, "Activate", {"Yes", "No"}, 1},
        {3033, "Over Voltage Protection", {"Enabled", "Disabled"}, 0},
    }};
    return combos;
}

RendleFields::RendleFields()
{
    // The combos start on their own entries; the cells stay clear.
    for (int c = 0; c < kCombos; ++c)
        m_selection[std::size_t(c)] = Combos()[std::size_t(c)].initial;
}

std::uint16_t RendleFields::DirectionBits(int mode, int direction)
{
    // Forward sets VIN1. VIN2 is set in H-bridge mode whatever the direction, and in half-bridge
    // mode only on reverse. Example: half-bridge forward gives 1, H-bridge forward gives 3, and
    // either mode in reverse gives 2.
    const bool reverse = direction != kForward;
    const bool vin1 = !reverse;
    const bool vin2 = mode == kHBridge || reverse;
    return std::uint16_t(vin1 << R::VIN1 | vin2 << R::VIN2);
}

void RendleFields::SetBit(int reg, int bit, bool on)
{
    std::uint16_t& cells = m_cells[std::size_t(reg)];
    cells = on ? std::uint16_t(cells | 1u << bit) : std::uint16_t(cells & ~(1u << bit));
}

void RendleFields::SetField(int reg, std::initializer_list<int> bits, int value)
{
    // Bit k of value goes to the k-th listed cell, and value bits beyond the list are ignored.
    int k = 0;
    for (int bit : bits)
        SetBit(reg, bit, (value >> k++) & 1);
}

int RendleFields::Field(int reg, std::initializer_list<int> bits) const
{
    // Reverses SetField: the k-th listed cell becomes bit k of the result.
    int value = 0, k = 0;
    for (int bit : bits)
        value |= int(Cell(reg, bit)) << k++;
    return value;
}

void RendleFields::Choose(Combo combo, int index)
{
    // An out-of-range combo or index returns before anything changes, so the selection and the
    // cells stay as they were.
    if (combo < 0 || combo >= kCombos || index < 0 || index >= int(Combos()[std::size_t(combo)].entries.size()))
        return;
    m_selection[std::size_t(combo)] = index;
    switch (combo) {
    case CurrentLimit:
        SetField(R::Control, kIlim, index);
        break;
    case SlewRate:
        SetField(R::Control, kSlew, index);
        break;
    case InputMode:
        // VIN1 and VIN2 are recomputed here because they depend on the mode as well as on the
        // current direction selection.
        SetBit(R::Control, R::MODE, index == kHBridge);
        SetField(R::Control, {R::VIN1, R::VIN2}, DirectionBits(index, Selection(Direction)));
        m_recirculationEnabled = index == kHalfBridge;
        break;
    case InputSelection:
        SetBit(R::Control, R::INPUT, index == 1);
        break;
    case Direction:
        SetField(R::Control, {R::VIN1, R::VIN2}, DirectionBits(Selection(InputMode), index));
        break;
    case Recirculation:
        break; // read by the PWM word and by Stop
    case Activate:
        // CL set stands for "Activate: Yes", index 0.
        SetBit(R::Control, R::CL, index == 0);
        break;
    case OverVoltage:
        // DOV set stands for "Disabled", index 1.
        SetBit(R::FaultMask, R::DOV, index == 1);
        break;
    case kCombos:
        break;
    }
}

void RendleFields::Follow(int reg, int bit)
{
    if (reg == R::FaultMask && bit == R::DOV) {
        m_selection[OverVoltage] = Cell(reg, R::DOV) ? 1 : 0;
        return;
    }
    if (reg != R::Control)
        return;
    // Each field's combo is read back from all of its cells, whichever single cell changed.
    switch (bit) {
    case R::ILIM0:
    case R::ILIM1:
        m_selection[CurrentLimit] = Field(reg, kIlim);
        break;
    case R::SR0:
    case R::SR1:
    case R::SR2:
        m_selection[SlewRate] = Field(reg, kSlew);
        break;
    case R::MODE:
        m_selection[InputMode] = Cell(reg, R::MODE) ? kHBridge : kHalfBridge;
        // A cleared MODE cell means half-bridge, which is the only mode where "Recirculation" may
        // be chosen.
        m_recirculationEnabled = !Cell(reg, R::MODE);
        break;
    case R::INPUT:
        m_selection[InputSelection] = Cell(reg, R::INPUT) ? 1 : 0;
        break;
    case R::CL:
        m_selection[Activate] = Cell(reg, R::CL) ? 0 : 1;
        break;
    default:
        break; // VIN1 and VIN2 do not tell the direction on their own
    }
}

void RendleFields::CellClicked(int reg, int bit, bool on)
{
    // Out-of-range row or cell indexes are ignored.
    if (reg < 0 || reg >= R::kRows || bit < 0 || bit >= R::kCells)
        return;
    SetBit(reg, bit, on);
    Follow(reg, bit);
}

void RendleFields::Painted(int reg, std::uint16_t value)
{
    if (reg < 0 || reg >= R::kRows)
        return;
    // Bits above the 13 data bits are dropped before the row is stored.
    m_cells[std::size_t(reg)] = value & R::kDataMask;
    // One bit per field is enough because Follow reads whole fields. On the identification and
    // status rows, Follow changes nothing.
    for (int bit : {R::DOV, int(R::INPUT), int(R::MODE), int(R::CL), int(R::SR0), int(R::ILIM0)})
        Follow(reg, bit);
}

void RendleFields::Clear(int reg)
{
    // Rows whose clearId is 0, such as the identification row, are left alone.
    if (reg < 0 || reg >= R::kRows || !R::Rows()[std::size_t(reg)].clearId)
        return;
    m_cells[std::size_t(reg)] = 0;
    if (reg == R::FaultMask) {
        m_selection[OverVoltage] = 0;
    } else if (reg == R::Control) {
        // Recirculation and the recirculation lock keep their state, and no cells are recomputed
        // from these entries.
        for (Combo c : {CurrentLimit, SlewRate, InputMode, InputSelection, Direction, Activate})
            m_selection[c] = 0;
    }
}

void RendleFields::EnableNo()
{
    m_selection[CurrentLimit] = 1;
    m_selection[SlewRate] = 4;
    m_selection[InputMode] = kHBridge;
    m_selection[InputSelection] = 0;
    m_selection[Direction] = kForward;
    // Among the cells only VIN1 and VIN2 are cleared. The other control cells keep their values
    // while their combos return to their starting entries.
    SetField(R::Control, {R::VIN1, R::VIN2}, 0);
    m_selection[Recirculation] = kHighSide;
    m_recirculationEnabled = false;
    m_selection[Activate] = 1;
}
