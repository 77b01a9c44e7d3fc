#pragma once

#include "FormSpec.h"

#include "PluginInterface.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace regrows {

// The behaviour of a form without widgets: the bits each row's cells hold, what its fields
// select, the words its buttons send and the entries its "> Seq" buttons record.
class RowModel
{
public:
    explicit RowModel(FormSpec spec);

    const FormSpec& Spec() const { return m_spec; }
    int RowCount() const { return int(m_values.size()); }
    int FieldCount() const { return int(m_selection.size()); }

    std::uint32_t Value(int row) const;
    void SetValue(int row, std::uint32_t value); // kept to the row's width
    bool Cell(int row, int cell) const;
    void SetCell(int row, int cell, bool on);
    // A user's click: toggles the cell unless it is read-only or hidden; true when it toggled.
    bool Click(int row, int cell);

    // Which markerOnly entries the lists show; decided once at set-up.
    void SetTestMode(bool testMode);
    bool TestMode() const { return m_testMode; }
    const std::vector<FieldEntry>& Listed(int field) const { return m_listed.at(field); }
    int Selection(int field) const { return m_selection.at(field); }
    // The user chose listed position `position`: its code goes into the field's cells. Other
    // fields keep their selection.
    void Choose(int field, int position);
    // Fields of `row` that follow the cells take their selection from them (a field's own rule
    // may adjust the cells).
    void FollowCells(int row);
    // Set-up: every row's initial value, then every field's initial entry.
    void ApplyInitial();

    Words ReadWords(int row) const;  // prefix words, then the read word; empty: no Read
    Words WriteWords(int row) const; // prefix words, then the write word; empty: no Write
    std::uint32_t WriteWord(int row) const;
    QString SeqEntry(int row) const;
    QString CommandSeqEntry(int command) const;
    QString ValueText(int row) const; // "" when the row has no value label
    int PaintTarget(int row) const;   // the row a Read of `row` paints
    // Cells of `row` from reply bits replyShift + k; bits beyond the reply keep their value.
    void Paint(int row, const BitVector& reply);

    static QString Hex(std::uint32_t word) { return QString::number(word, 16).toUpper(); }

private:
    const RowSpec& Row(int row) const { return m_spec.rows.at(row); }

    FormSpec m_spec;
    std::vector<std::uint32_t> m_values;
    std::vector<int> m_selection;
    std::vector<std::vector<FieldEntry>> m_listed;
    bool m_testMode = false;
};

} // namespace regrows
