#include "CRegisterTableForm.h"

#include "BitCellRowLayout.h"
#include "CWrapBitCell.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kCellLines = 4;

QString idName(int id)
{
    return QString::number(id);
}
} // namespace

CRegisterTableForm::CRegisterTableForm(const microcode::RegisterFormSpec& spec, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(spec.caption, this);
    outer->addWidget(box);
    outer->addStretch(1);
    auto* inner = new QVBoxLayout(box);

    // Sixteen even columns, each under its bit number; in a narrow window two lines of eight.
    auto* cellRow = new BitCellRowLayout(16);
    cellRow->setSpacing(2);
    std::vector<CWrapBitCell*> cells;
    for (int bit = 0; bit < 16; ++bit) {
        auto* digit = new QLabel(QString::number(bit), box);
        digit->setAlignment(Qt::AlignCenter);
        auto* cell = new CWrapBitCell(QString(), box);
        cell->setObjectName(idName(spec.firstCellId + bit));
        // A word wider than its cell ("conversion") shrinks the row's font, so that sixteen
        // cells still share a row of a 1280-pixel window.
        cell->FitLongWords();
        // Room for the tables' deepest labels, so that the row keeps its height from one
        // register to the next.
        cell->setMinimumHeight(kCellLines * cell->fontMetrics().lineSpacing() + 8);
        cellRow->SetCell(bit, cell, digit);
        m_cells[std::size_t(bit)] = cell;
        cells.push_back(cell);
    }
    CWrapBitCell::ShareHeight(cells);
    // Even columns: every cell asks for the room of the register's widest caption word, and
    // none gets less ("x" beside "threshold").
    CWrapBitCell::ShareWidth(cells);
    inner->addLayout(cellRow);

    auto* controls = new QHBoxLayout;
    auto* registerColumn = new QVBoxLayout;
    if (spec.registerLabel)
        registerColumn->addWidget(new QLabel(QStringLiteral("Register:"), box));
    m_combo = new QComboBox(box);
    m_combo->setObjectName(idName(spec.comboId));
    m_combo->setMinimumContentsLength(24);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    registerColumn->addWidget(m_combo);
    controls->addLayout(registerColumn);

    auto* addressColumn = new QVBoxLayout;
    addressColumn->addWidget(new QLabel(QStringLiteral("Address:"), box));
    m_address = new QLineEdit(box);
    m_address->setObjectName(idName(spec.addressId));
    m_address->setReadOnly(true);
    m_address->setMaximumWidth(80);
    addressColumn->addWidget(m_address);
    controls->addLayout(addressColumn);

    if (!spec.channelRadioIds.empty()) {
        auto* radios = new QVBoxLayout;
        auto* group = new QButtonGroup(this);
        for (std::size_t i = 0; i < spec.channelRadioIds.size(); ++i) {
            auto* radio = new QRadioButton(QStringLiteral("Channel %1").arg(i + 1), box);
            radio->setObjectName(idName(spec.channelRadioIds[i]));
            group->addButton(radio);
            radios->addWidget(radio);
            m_radios.push_back(radio);
        }
        controls->addLayout(radios);
    }

    m_read = new QPushButton(QStringLiteral("Read"), box);
    m_read->setObjectName(idName(kReadId));
    m_write = new QPushButton(QStringLiteral("Write"), box);
    m_write->setObjectName(idName(kWriteId));
    m_clear = new QPushButton(QStringLiteral("Clear All"), box);
    m_clear->setObjectName(idName(spec.clearId));
    controls->addWidget(m_read);
    controls->addWidget(m_write);
    controls->addWidget(m_clear);

    // Captioned from above, like the register and its address: beside it, the caption would
    // push the line out of a narrow window.
    auto* valueColumn = new QVBoxLayout;
    valueColumn->addWidget(new QLabel(QStringLiteral("Hex Value:"), box));
    m_value = new QLabel(QStringLiteral("0x0000"), box);
    m_value->setObjectName(idName(kValueLabelId));
    valueColumn->addWidget(m_value);
    controls->addLayout(valueColumn);
    controls->addStretch(1);
    inner->addLayout(controls);
}

std::array<CColorStatic*, 16> CRegisterTableForm::Cells() const
{
    std::array<CColorStatic*, 16> cells{};
    std::copy(m_cells.begin(), m_cells.end(), cells.begin());
    return cells;
}

void CRegisterTableForm::SetLabels(const QStringList& labels)
{
    for (int bit = 0; bit < 16; ++bit)
        m_cells[std::size_t(bit)]->SetWindowText(labels.value(bit));
}
