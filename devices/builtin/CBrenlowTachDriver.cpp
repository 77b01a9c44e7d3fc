/*
 * Extends the tachometer register view with a frequency list and three mode radio buttons placed
 * inside the frame of row 0, acting as editors of that row's bit cells. A frequency choice writes
 * its list index in binary into cells 0..2; a mode button sets cells 5 and 6 and, for some modes,
 * applies the frequency again. The editors send nothing: Write still sends whatever the cells
 * show.
 */
#include "CBrenlowTachDriver.h"

#include "CColorStatic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kConfigRow = 0;
}

CBrenlowTachDriver::CBrenlowTachDriver(QWidget* parent)
    : CBrenlowBaseView(BrenlowRegisterTables::TachDriver(), parent)
{
    QGroupBox* config = RowFrame(kConfigRow);
    auto* grid = static_cast<QGridLayout*>(config->layout());
    auto* editors = new QWidget(config);
    auto* editorsLayout = new QHBoxLayout(editors);
    editorsLayout->setContentsMargins(0, 0, 0, 0);

    auto* frequencyBox = new QWidget(editors);
    auto* frequencyLayout = new QVBoxLayout(frequencyBox);
    frequencyLayout->addWidget(new QLabel(QStringLiteral("Oscillator Frequency (Hz)"), frequencyBox));
    m_frequency = new QComboBox(frequencyBox);
    for (const char* entry : BrenlowRegisterTables::TachFrequencies())
        m_frequency->addItem(QString::fromLatin1(entry));
    frequencyLayout->addWidget(m_frequency);
    frequencyLayout->addStretch(1);
    editorsLayout->addWidget(frequencyBox);

    auto* modeBox = new QGroupBox(QStringLiteral("TACHOUT Mode"), editors);
    auto* modeLayout = new QVBoxLayout(modeBox);
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        m_modes[i] = new QRadioButton(QString::fromLatin1(BrenlowRegisterTables::TachModes()[i].caption), modeBox);
        modeLayout->addWidget(m_modes[i]);
        const int index = static_cast<int>(i);
        connect(m_modes[i], &QRadioButton::clicked, this, [this, index] { OnModeClicked(index); });
    }
    editorsLayout->addWidget(modeBox);
    editorsLayout->addStretch(1);
    // rowCount() is one past the last grid row built, so the editors sit below the configuration
    // row, spanning every column from the label through Write.
    grid->addWidget(editors, grid->rowCount(), 0, 1, grid->columnCount());

    // User choices only: the initial selection is set without touching the cells twice.
    connect(m_frequency, &QComboBox::activated, this, [this](int) { ApplyOscillatorFrequency(); });
}

QRadioButton* CBrenlowTachDriver::ModeButton(int index) const
{
    return (index >= 0 && index < static_cast<int>(m_modes.size())) ? m_modes[static_cast<std::size_t>(index)]
                                                                    : nullptr;
}

void CBrenlowTachDriver::ApplyOscillatorFrequency()
{
    const int index = m_frequency->currentIndex();
    // Example: index 5 (binary 101) sets cell 0, clears cell 1 and sets cell 2; the highest of the
    // seven indices, 6, is 110, so three cells suffice.
    if (index < 0 || index >= static_cast<int>(BrenlowRegisterTables::TachFrequencies().size()))
        return;
    for (int bit = 0; bit < 3; ++bit)
        Cell(kConfigRow, bit)->SetState(((index >> bit) & 1) != 0);
}

void CBrenlowTachDriver::OnModeClicked(int index)
{
    // The index comes only from the connected buttons, 0..2, which matches the size of TachModes,
    // so it is not range-checked.
    const BrenlowTachMode& mode = BrenlowRegisterTables::TachModes()[static_cast<std::size_t>(index)];
    Cell(kConfigRow, 5)->SetState(mode.cell5);
    Cell(kConfigRow, 6)->SetState(mode.cell6);
    if (mode.applyFrequency)
        ApplyOscillatorFrequency();
}

void CBrenlowTachDriver::OnInitialUpdate()
{
    // Read before the base call sets initialised, so the defaults below are applied only once and
    // a later initial update keeps the user's edits.
    const bool first = !initialised;
    CBrenlowBaseView::OnInitialUpdate();
    if (!first)
        return;
    // Setting the index in code does not emit activated, so cells 0..2 are cleared directly below;
    // index 0 gives the same all-clear cells.
    m_frequency->setCurrentIndex(0);
    for (int bit = 0; bit < 3; ++bit)
        Cell(kConfigRow, bit)->SetState(false);
    m_modes[0]->setChecked(true);
    Cell(kConfigRow, 5)->SetState(false);
    Cell(kConfigRow, 6)->SetState(false);
}
