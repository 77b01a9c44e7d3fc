/*
 * Holds one value per row and one selection per field, both sized from the spec. Every write to a
 * value goes through SetValue, which keeps it to the row's width. Selections are positions in
 * m_listed, which test mode decides, so SetTestMode must come before ApplyInitial. Words and ">
 * Seq" entries are built from the spec and the current values.
 */
#include "RowModel.h"

#include "FieldBinding.h"

namespace regrows {

RowModel::RowModel(FormSpec spec)
    : m_spec(std::move(spec)), m_values(m_spec.rows.size(), 0u), m_selection(m_spec.fields.size(), -1)
{
    // Builds the listed entries at once so that Listed is valid before set-up. Selections start at
    // -1.
    SetTestMode(false);
}

std::uint32_t RowModel::Value(int row) const { return m_values.at(row); }

// For example, a 4-cell row has mask 0xF, so 0x1F is stored as 0xF. at() throws for a bad row.
void RowModel::SetValue(int row, std::uint32_t value) { m_values.at(row) = value & Row(row).Mask(); }

bool RowModel::Cell(int row, int cell) const
{
    return cell >= 0 && cell < 32 && ((Value(row) >> cell) & 1u);
}

void RowModel::SetCell(int row, int cell, bool on)
{
    if (cell < 0 || cell >= Row(row).Width())
        return;
    const std::uint32_t bit = 1u << cell;
    SetValue(row, on ? (Value(row) | bit) : (Value(row) & ~bit));
}

bool RowModel::Click(int row, int cell)
{
    const RowSpec& r = Row(row);
    // Hidden is true for cells out of range too, so the read-only test never sees a negative cell.
    if (r.Hidden(cell) || ((r.readOnlyMask >> cell) & 1u))
        return false;
    SetCell(row, cell, !Cell(row, cell));
    return true;
}

void RowModel::SetTestMode(bool testMode)
{
    m_testMode = testMode;
    // Rebuilt from scratch. Existing selections are positions and are not remapped.
    m_listed.clear();
    for (const FieldSpec& f : m_spec.fields)
        m_listed.push_back(FieldBinding::Listed(f, testMode));
}

void RowModel::Choose(int field, int position)
{
    const FieldSpec& f = m_spec.fields.at(field);
    const auto& listed = Listed(field);
    // An out-of-range position leaves both the selection and the cells as they were.
    if (position < 0 || position >= int(listed.size()))
        return;
    m_selection[field] = position;
    if (f.row >= 0)
        SetValue(f.row, FieldBinding::Place(f, listed[position].code, Value(f.row)));
}

void RowModel::FollowCells(int row)
{
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldSpec& f = m_spec.fields[i];
        if (f.row != row || !f.followsCells)
            continue;
        // The value is copied so that the field's rule may adjust it, and it is written back
        // either way. No match gives selection -1.
        std::uint32_t value = Value(row);
        m_selection[i] = FieldBinding::PositionFromCells(f, Listed(i), value);
        SetValue(row, value);
    }
}

void RowModel::ApplyInitial()
{
    // Rows come first, so codes placed by fields land on the initial values. A later field sharing
    // cells overrides an earlier one.
    for (int r = 0; r < RowCount(); ++r)
        SetValue(r, Row(r).initial);
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldSpec& f = m_spec.fields[i];
        const int p = f.initial;
        // An initial position past the list, for example one cut off by hidden markerOnly entries,
        // leaves the field unselected.
        if (p < 0 || p >= int(Listed(i).size())) {
            m_selection[i] = -1;
            continue;
        }
        if (f.initialSetsCells)
            Choose(i, p);
        else
            m_selection[i] = p;
    }
}

Words RowModel::ReadWords(int row) const
{
    const RowSpec& r = Row(row);
    if (!r.readWord)
        return {};
    Words words = r.readPrefix;
    words.push_back(*r.readWord);
    return words;
}

std::uint32_t RowModel::WriteWord(int row) const
{
    const RowSpec& r = Row(row);
    // A dataShift outside 0..31 adds no data bits. For example, writeWord 0x80000 with value 0x5
    // and dataShift 4 gives 0x80050.
    const std::uint32_t data = (r.dataShift >= 0 && r.dataShift < 32) ? (Value(row) << r.dataShift) : 0u;
    return r.writeWord.value_or(0) | data;
}

Words RowModel::WriteWords(int row) const
{
    const RowSpec& r = Row(row);
    if (!r.writeWord)
        return {};
    Words words = r.writePrefix;
    words.push_back(WriteWord(row));
    return words;
}

// For example, seqName "REG" with write word 0x80050 gives "REG,80050": upper-case hex without
// leading zeros.
QString RowModel::SeqEntry(int row) const { return Row(row).seqName + QLatin1Char(',') + Hex(WriteWord(row)); }

QString RowModel::CommandSeqEntry(int command) const
{
    const CommandSpec& c = m_spec.commands.at(command);
    return c.seqName + QLatin1Char(',') + c.seqValue;
}

QString RowModel::ValueText(int row) const
{
    const RowSpec& r = Row(row);
    if (r.valueFormat.isEmpty())
        return QString();
    // The value is passed as one unsigned argument: "0x%04X" with 0x2A gives "0x002A".
    return QString::asprintf(r.valueFormat.toLatin1().constData(), unsigned(Value(row)));
}

int RowModel::PaintTarget(int row) const
{
    const int target = Row(row).paintRow;
    // A paintRow out of range, including the default -1, falls back to the row itself.
    return (target >= 0 && target < RowCount()) ? target : row;
}

void RowModel::Paint(int row, const BitVector& reply)
{
    const RowSpec& r = Row(row);
    std::uint32_t value = Value(row);
    for (int k = 0; k < r.Width(); ++k) {
        // The sum is computed in long long so it cannot overflow. For example, with replyShift 28,
        // width 8 and a 32-bit reply, cells 0..3 are painted and cells 4..7 keep their bits.
        const long long at = (long long)r.replyShift + k;
        if (at < 0 || at >= (long long)reply.size())
            continue;
        const std::uint32_t bit = 1u << k;
        value = reply[std::size_t(at)] ? (value | bit) : (value & ~bit);
    }
    SetValue(row, value);
}

} // namespace regrows
