#include "CRegisterForm.h"

#include "BitCellRowLayout.h"
#include "CHexEdit.h"
#include "CWrapGroupBox.h"
#include "CWrapRadioButton.h"
#include "CWrapBitCell.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace regrows {

namespace {
constexpr int kWrapAt = 12;        // cells per line of a row wider than 16
constexpr int kFieldsPerLine = 2;  // boxes of lists and radio groups
constexpr int kCommandsPerLine = 3;

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Boxes in reading order, `perLine` to a line; a wide box takes a line of its own.
void flow(QGridLayout* grid, QWidget* w, int perLine, bool wide = false)
{
    int line = grid->count() ? grid->rowCount() - 1 : 0;
    int column = 0;
    while (column < perLine && grid->itemAtPosition(line, column))
        ++column;
    if (column == perLine || (wide && column > 0)) {
        ++line;
        column = 0;
    }
    if (wide)
        grid->addWidget(w, line, 0, 1, perLine);
    else
        grid->addWidget(w, line, column);
}

// A field whose texts are sentences gets a line of its own, so its neighbour is not pushed
// out of the window.
bool wide(const FieldSpec& field)
{
    constexpr int kLongText = 48;
    for (const FieldEntry& e : field.entries)
        if (e.text.size() > kLongText)
            return true;
    return field.title.size() > kLongText;
}
} // namespace

CRegisterForm::CRegisterForm(RowModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    const FormSpec& spec = m_model->Spec();
    m_content = new QVBoxLayout(this);
    m_cells.resize(spec.rows.size());
    m_valueLabels.assign(spec.rows.size(), nullptr);
    m_lists.assign(spec.fields.size(), nullptr);
    m_radios.assign(spec.fields.size(), nullptr);
    m_hexFields.assign(spec.hexFields.size(), nullptr);

    // Boxes of lists and radio groups go into a grid made on first use.
    const auto addFieldBox = [this, &spec](QGridLayout*& boxes, int f) {
        if (!boxes) {
            boxes = new QGridLayout;
            m_content->addLayout(boxes);
        }
        flow(boxes, BuildField(f, this, nullptr), kFieldsPerLine, wide(spec.fields[f]));
    };
    std::vector<QHBoxLayout*> rowLines(spec.rows.size(), nullptr);
    for (int r = 0; r < int(spec.rows.size()); ++r) {
        m_content->addWidget(BuildRow(r, &rowLines[r]));
        // The row's own lists and radio groups follow its box, then its hex fields.
        QGridLayout* boxes = nullptr;
        for (int f = 0; f < int(spec.fields.size()); ++f)
            if (spec.fields[f].row == r && !spec.fields[f].inRowBox)
                addFieldBox(boxes, f);
        for (int h = 0; h < int(spec.hexFields.size()); ++h)
            if (spec.hexFields[h].row == r)
                m_content->addWidget(BuildHexField(h));
    }
    QGridLayout* loose = nullptr;
    for (int f = 0; f < int(spec.fields.size()); ++f) {
        const int row = spec.fields[f].row;
        // Not with its row, nor in a command box.
        if ((row < 0 || row >= int(spec.rows.size())) && spec.fields[f].group.isEmpty())
            addFieldBox(loose, f);
    }
    PlaceCommands(rowLines);
    for (const QString& note : spec.notes)
        m_content->addWidget(new QLabel(note, this));
    m_content->addStretch();

    // Every cell of the form equally high, whichever row holds the captions of more lines.
    std::vector<CWrapBitCell*> cells;
    for (const auto& rowCells : m_cells)
        for (CColorStatic* cell : rowCells)
            if (cell)
                cells.push_back(static_cast<CWrapBitCell*>(cell));
    CWrapBitCell::ShareHeight(cells);
}

QWidget* CRegisterForm::BuildRow(int row, QHBoxLayout** buttonLine)
{
    const RowSpec& spec = m_model->Spec().rows[row];
    // A long title ("... Register (Clear to ..., highlighted blue to ...)") wraps in a narrow
    // window, as the register boxes of the bit views do.
    auto* box = new CWrapGroupBox(spec.title, this);
    box->setObjectName(spec.key);
    auto* layout = new QVBoxLayout(box);

    const int width = spec.Width();
    const int perLine = spec.cellsPerLine > 0 ? spec.cellsPerLine : (width <= 16 ? std::max(width, 1) : kWrapAt);
    // Even columns: in a narrow window the lines break in half rather than squeeze the cells.
    auto* cellRow = new BitCellRowLayout(width, perLine);
    // Sixteen even columns, each as wide as the row's widest word ("Wakeup") in the usual
    // font, fit a window 1280 pixels wide only this close together.
    cellRow->setSpacing(2);
    layout->addLayout(cellRow);
    m_cells[row].assign(width, nullptr);
    std::vector<CWrapBitCell*> shown;
    for (int k = 0; k < width; ++k) {
        if (spec.Hidden(k))
            continue;
        auto* cell = new CWrapBitCell(spec.captions[k], box);
        cell->setObjectName(QStringLiteral("%1.cell.%2").arg(spec.key).arg(k));
        cell->SetReadOnly((spec.readOnlyMask >> k) & 1u);
        // A word wider than its cell in a narrow window shrinks the row's font alike.
        cell->FitLongWords();
        // The highest bit stands at the left of the top line, bit 0 at the right of the last.
        cellRow->SetCell(k, cell);
        connect(cell, &CColorStatic::toggled, this, [this, row, k](bool on) { m_model->SetCell(row, k, on); });
        connect(cell, &CColorStatic::clicked, this, [this, row, k] { Q_EMIT cellClicked(row, k); });
        m_cells[row][k] = cell;
        shown.push_back(cell);
    }
    // Every cell asks for the room of the row's widest caption word, also when the owner
    // renames the cells. Columns of hidden bits only take no room: the cells' captions may
    // need it.
    CWrapBitCell::ShareWidth(shown);

    QGridLayout* inlineFields = nullptr;
    for (int f = 0; f < int(m_model->Spec().fields.size()); ++f) {
        const FieldSpec& field = m_model->Spec().fields[f];
        if (field.row != row || !field.inRowBox)
            continue;
        if (!inlineFields) {
            inlineFields = new QGridLayout;
            layout->addLayout(inlineFields);
        }
        BuildField(f, box, inlineFields);
    }

    auto* line = new QHBoxLayout;
    layout->addLayout(line);
    const struct
    {
        unsigned flag;
        const char* caption;
        const char* suffix;
        void (CRegisterForm::*signal)(int);
    } buttons[] = {
        {ReadButton, "Read", ".Read", &CRegisterForm::readClicked},
        {WriteButton, "Write", ".Write", &CRegisterForm::writeClicked},
        {SeqButton, "> Seq", ".Seq", &CRegisterForm::seqClicked},
        {ClearButton, "Clear Bits", ".Clear", &CRegisterForm::clearClicked},
    };
    for (const auto& b : buttons) {
        if (!(spec.buttons & b.flag))
            continue;
        QPushButton* button = namedButton(QString::fromLatin1(b.caption), spec.key + QLatin1String(b.suffix), box);
        connect(button, &QPushButton::clicked, this, [this, row, signal = b.signal] { Q_EMIT(this->*signal)(row); });
        line->addWidget(button);
    }
    line->addStretch();
    if (!spec.valueFormat.isEmpty()) {
        auto* label = new QLabel(box);
        label->setObjectName(spec.key + QStringLiteral(".value"));
        line->addWidget(label);
        m_valueLabels[row] = label;
    }
    *buttonLine = line;
    if (!spec.note.isEmpty())
        layout->addWidget(new QLabel(spec.note, box));
    return box;
}

QWidget* CRegisterForm::BuildField(int field, QWidget* parent, QGridLayout* inlineGrid)
{
    const FieldSpec& spec = m_model->Spec().fields[field];
    if (spec.kind == FieldSpec::Kind::List) {
        QComboBox* list = BuildList(field, parent);
        if (inlineGrid) {
            const int at = inlineGrid->rowCount();
            inlineGrid->addWidget(new QLabel(spec.title, parent), at, 0);
            inlineGrid->addWidget(list, at, 1);
            return list;
        }
        auto* box = new CWrapGroupBox(spec.title, parent);
        box->setObjectName(spec.key);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(list);
        if (!spec.note.isEmpty())
            layout->addWidget(new QLabel(spec.note, box));
        return box;
    }
    auto* box = new CWrapGroupBox(spec.title, parent);
    box->setObjectName(spec.key);
    new QVBoxLayout(box); // radios are added by Fill, once the listed entries are known
    auto* group = new QButtonGroup(box);
    connect(group, &QButtonGroup::idClicked, this, [this, field](int position) { Q_EMIT fieldChosen(field, position); });
    m_radios[field] = group;
    if (inlineGrid)
        inlineGrid->addWidget(box, inlineGrid->rowCount(), 0, 1, 2);
    return box;
}

QComboBox* CRegisterForm::BuildList(int field, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(m_model->Spec().fields[field].key + QStringLiteral(".list"));
    // Only the user's choice writes cells, never a selection the form makes itself.
    connect(list, &QComboBox::activated, this, [this, field](int position) { Q_EMIT fieldChosen(field, position); });
    m_lists[field] = list;
    return list;
}

QWidget* CRegisterForm::BuildHexField(int hexField)
{
    const HexFieldSpec& spec = m_model->Spec().hexFields[hexField];
    auto* box = new QWidget(this);
    box->setObjectName(spec.key);
    auto* line = new QHBoxLayout(box);
    line->addWidget(new QLabel(spec.caption, box));
    auto* edit = new CHexEdit(box);
    edit->setObjectName(spec.key + QStringLiteral(".edit"));
    edit->SetLimit(spec.digits);
    edit->SetHexColors(0x000000, 0xFFFFFF);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (spec.digits + 2) + 12);
    line->addWidget(edit);
    QPushButton* set = namedButton(spec.setCaption, spec.key + QStringLiteral(".set"), box);
    connect(set, &QPushButton::clicked, this, [this, hexField] { Q_EMIT setBitsClicked(hexField); });
    line->addWidget(set);
    line->addStretch();
    m_hexFields[hexField] = edit;
    return box;
}

void CRegisterForm::PlaceCommands(const std::vector<QHBoxLayout*>& rowLines)
{
    const FormSpec& spec = m_model->Spec();
    QGridLayout* grid = nullptr;
    // The current line of a command box of its own, made on first use; one holding lists is
    // wide. A box is a column of lines.
    const auto ownLine = [&](const QString& group, bool wideBox) {
        QHBoxLayout*& own = m_commandLines[group];
        if (!own) {
            // A long title wraps rather than push its line of boxes out of a narrow window.
            auto* box = new CWrapGroupBox(group, this);
            m_commandBoxes[group] = box;
            auto* lines = new QVBoxLayout(box);
            own = new QHBoxLayout;
            own->addStretch();
            lines->addLayout(own);
            if (!grid) {
                grid = new QGridLayout;
                m_content->addLayout(grid);
            }
            flow(grid, box, kCommandsPerLine, wideBox);
        }
        return own;
    };
    // The row whose title is `group`, whose button line takes the group's commands; -1: none.
    const auto titledRow = [&spec](const QString& group) {
        const auto it =
            std::find_if(spec.rows.begin(), spec.rows.end(), [&group](const RowSpec& r) { return r.title == group; });
        return it == spec.rows.end() ? -1 : int(it - spec.rows.begin());
    };
    const auto holdsLists = [&spec](const QString& group) {
        return std::any_of(spec.fields.begin(), spec.fields.end(), [&group](const FieldSpec& f) {
            return f.group == group && f.kind == FieldSpec::Kind::List;
        });
    };
    // Boxes in the order the commands name them, so the lists do not reorder the form.
    for (const CommandSpec& cmd : spec.commands)
        if (titledRow(cmd.group) < 0)
            ownLine(cmd.group, holdsLists(cmd.group));
    for (int f = 0; f < int(spec.fields.size()); ++f) {
        const FieldSpec& field = spec.fields[f];
        if (field.group.isEmpty() || field.kind != FieldSpec::Kind::List)
            continue;
        QHBoxLayout* line = ownLine(field.group, true);
        QWidget* parent = line->parentWidget();
        const int at = line->count() - 1; // before the stretch
        line->insertWidget(at, new QLabel(field.title, parent));
        line->insertWidget(at + 1, BuildList(f, parent));
    }
    for (int c = 0; c < int(spec.commands.size()); ++c) {
        const CommandSpec& cmd = spec.commands[c];
        QHBoxLayout* line = nullptr;
        int at = -1;
        if (const int r = titledRow(cmd.group); r >= 0) {
            line = rowLines[r];
            at = line->count() - (m_valueLabels[r] ? 2 : 1); // before the stretch
        } else {
            line = ownLine(cmd.group, false);
            if (cmd.newLine && line->count() > 1) {
                auto* next = new QHBoxLayout;
                next->addStretch();
                static_cast<QVBoxLayout*>(m_commandBoxes[cmd.group]->layout())->addLayout(next);
                m_commandLines[cmd.group] = line = next;
            }
            at = line->count() - 1;
        }
        QWidget* parent = line->parentWidget() ? line->parentWidget() : this;
        if (!cmd.words.empty() || cmd.id >= 0) {
            QPushButton* b = namedButton(cmd.caption, cmd.key, parent);
            connect(b, &QPushButton::clicked, this, [this, c] { Q_EMIT commandClicked(c); });
            line->insertWidget(at++, b);
        }
        if (!cmd.seqName.isEmpty()) {
            QPushButton* b = namedButton(QStringLiteral("> Seq"), cmd.key + QStringLiteral(".Seq"), parent);
            connect(b, &QPushButton::clicked, this, [this, c] { Q_EMIT commandSeqClicked(c); });
            line->insertWidget(at++, b);
        }
    }
}

bool CRegisterForm::AddToCommandBox(const QString& group, QWidget* widget)
{
    const auto it = m_commandLines.find(group);
    if (it == m_commandLines.end() || !widget)
        return false;
    QHBoxLayout* line = it->second;
    widget->setParent(m_commandBoxes[group]);
    line->insertWidget(line->count() - 1, widget); // before the stretch
    return true;
}

void CRegisterForm::Fill()
{
    const FormSpec& spec = m_model->Spec();
    for (int f = 0; f < int(spec.fields.size()); ++f) {
        const auto& listed = m_model->Listed(f);
        if (QComboBox* list = m_lists[f]) {
            list->clear();
            for (const FieldEntry& e : listed)
                list->addItem(e.text);
        } else if (QButtonGroup* group = m_radios[f]) {
            auto* box = static_cast<QWidget*>(group->parent());
            for (int p = 0; p < int(listed.size()); ++p) {
                // A sentence wraps rather than push the form wider than the window.
                auto* radio = new CWrapRadioButton(listed[p].text, box);
                radio->setObjectName(QStringLiteral("%1.%2").arg(spec.fields[f].key).arg(p));
                group->addButton(radio, p);
                box->layout()->addWidget(radio);
            }
        }
        ShowSelection(f);
    }
    for (int r = 0; r < m_model->RowCount(); ++r)
        ShowRow(r);
}

void CRegisterForm::ShowRow(int row)
{
    for (int k = 0; k < int(m_cells.at(row).size()); ++k)
        if (CColorStatic* cell = m_cells[row][k])
            cell->SetState(m_model->Cell(row, k));
    if (QLabel* label = m_valueLabels[row])
        label->setText(m_model->ValueText(row));
    const FormSpec& spec = m_model->Spec();
    for (int f = 0; f < int(spec.fields.size()); ++f)
        if (spec.fields[f].row == row && spec.fields[f].followsCells)
            ShowSelection(f);
}

void CRegisterForm::ShowSelection(int field)
{
    const int position = m_model->Selection(field);
    if (QComboBox* list = m_lists.at(field)) {
        list->setCurrentIndex(position);
    } else if (QButtonGroup* group = m_radios[field]) {
        if (QAbstractButton* b = group->button(position)) {
            b->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            group->setExclusive(false); // an exclusive group cannot be left with none checked
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
}

void CRegisterForm::ShowHex(int hexField)
{
    const int row = m_model->Spec().hexFields.at(hexField).row;
    m_hexFields[hexField]->SetWindowText(QString::number(m_model->Value(row), 16));
}

std::uint64_t CRegisterForm::HexValue(int hexField) const { return m_hexFields.at(hexField)->GetValue(); }

QWidget* CRegisterForm::CommandBox(const QString& group) const
{
    const auto it = m_commandBoxes.find(group);
    return it == m_commandBoxes.end() ? nullptr : it->second;
}

CColorStatic* CRegisterForm::Cell(int row, int cell) const
{
    if (row < 0 || row >= int(m_cells.size()) || cell < 0 || cell >= int(m_cells[row].size()))
        return nullptr;
    return m_cells[row][cell];
}

QComboBox* CRegisterForm::List(int field) const
{
    return (field >= 0 && field < int(m_lists.size())) ? m_lists[field] : nullptr;
}

QAbstractButton* CRegisterForm::Radio(int field, int position) const
{
    if (field < 0 || field >= int(m_radios.size()) || !m_radios[field])
        return nullptr;
    return m_radios[field]->button(position);
}

QLabel* CRegisterForm::ValueLabel(int row) const
{
    return (row >= 0 && row < int(m_valueLabels.size())) ? m_valueLabels[row] : nullptr;
}

} // namespace regrows
