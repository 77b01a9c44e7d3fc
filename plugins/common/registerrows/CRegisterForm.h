#pragma once

#include "RowModel.h"

#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

class CColorStatic;
class CHexEdit;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace regrows {

// The widgets of a form, laid out from its spec and kept in step with a RowModel: a box per
// row with its cells (highest bit on the left), buttons, value label and note; the fields of a
// row beside it; hex fields; command boxes. User actions come out as signals; the owner
// changes the model and asks the form to show it.
class CRegisterForm : public QWidget
{
    Q_OBJECT
public:
    CRegisterForm(RowModel* model, QWidget* parent = nullptr);

    // Set-up: the lists get their entries, then everything shows the model.
    void Fill();
    // Cells, value label and the selection of the row's fields that follow its cells.
    void ShowRow(int row);
    void ShowSelection(int field);
    // The row's value into the hex field, as "%x".
    void ShowHex(int hexField);
    std::uint64_t HexValue(int hexField) const;

    CColorStatic* Cell(int row, int cell) const;
    QComboBox* List(int field) const;
    QAbstractButton* Radio(int field, int position) const;
    QLabel* ValueLabel(int row) const;
    // The box of the commands whose group is `group` (not a row's); null when there is none.
    QWidget* CommandBox(const QString& group) const;
    // Adds a widget of the owner's at the end of that box's line; false when there is no box.
    bool AddToCommandBox(const QString& group, QWidget* widget);
    // Where an owner adds widgets of its own, below the generated ones.
    QVBoxLayout* Content() const { return m_content; }

Q_SIGNALS:
    void readClicked(int row);
    void writeClicked(int row);
    void seqClicked(int row);
    void clearClicked(int row);
    void commandClicked(int command);
    void commandSeqClicked(int command);
    // A cell was clicked (after it toggled, if it may).
    void cellClicked(int row, int cell);
    void fieldChosen(int field, int position);
    void setBitsClicked(int hexField);

private:
    QWidget* BuildRow(int row, QHBoxLayout** buttonLine);
    QWidget* BuildField(int field, QWidget* parent, QGridLayout* inlineGrid);
    QWidget* BuildHexField(int hexField);
    QComboBox* BuildList(int field, QWidget* parent);
    void PlaceCommands(const std::vector<QHBoxLayout*>& rowLines);

    RowModel* m_model;
    QVBoxLayout* m_content = nullptr;
    std::vector<std::vector<CColorStatic*>> m_cells;
    std::vector<QLabel*> m_valueLabels;
    std::vector<QComboBox*> m_lists;        // per field; null for radio groups
    std::vector<QButtonGroup*> m_radios;    // per field; null for lists
    std::vector<CHexEdit*> m_hexFields;
    std::map<QString, QWidget*> m_commandBoxes;
    std::map<QString, QHBoxLayout*> m_commandLines; // the last line of each command box
};

} // namespace regrows
