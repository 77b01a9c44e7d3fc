/*
 * Builds the "SPI Parameters" page from stored settings and reads it back.
 * SpiSheetData::pageValuesFor turns the settings into radio indices, and every group numbers its
 * radios 0, 1, … in the order of their labels, so values() returns checkedId() values that match
 * those same indices. Clicking a type radio runs showType, which draws the waveform picture and
 * fills the three notes; the constructor calls it once for the stored type. With the old protocol,
 * clock radios marked newProtocolOnly are disabled and unchecked, so hasClock() can be false, and
 * the sheet's OK relies on that.
 */
#include "CConfigPage1.h"

#include "SpiWaveformPicture.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// A titled group of radios with ids 0, 1, …; checks `checked` when it is one of them.
QButtonGroup* radioGroup(QWidget* owner, QGroupBox* box, QLayout* layout, const QStringList& labels,
                         int checked)
{
    // The group is owned by `owner`, while the radios are children of the box they appear in.
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < labels.size(); ++i) {
        auto* radio = new QRadioButton(labels[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // button() gives null for an id that is not in the group, such as -1, and then no radio starts
    // checked.
    if (QAbstractButton* b = group->button(checked))
        b->setChecked(true);
    return group;
}

QGroupBox* box(const QString& title, QWidget* parent)
{
    return new QGroupBox(title, parent);
}
} // namespace

CConfigPage1::CConfigPage1(const SpiSettings& settings, bool newProtocol, QWidget* parent) : QWidget(parent)
{
    const SpiSheetData::PageValues v = SpiSheetData::pageValuesFor(settings);
    auto* page = new QVBoxLayout(this);
    auto* outer = new QHBoxLayout;
    page->addLayout(outer);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    // Clock.
    QGroupBox* clockBox = box(QStringLiteral("SPI Baud Rate"), this);
    auto* clockLayout = new QVBoxLayout(clockBox);
    QStringList clockLabels;
    for (const auto& radio : SpiSheetData::clockRadios())
        clockLabels << QString::fromLatin1(radio.label);
    // Clock ids are positions in clockRadios(), so the flag for button i is read from
    // clockRadios()[i] below.
    m_clock = radioGroup(this, clockBox, clockLayout, clockLabels, v.clockRadio);
    left->addWidget(clockBox);
    if (!newProtocol) {
        // The old protocol has no codes for these clocks: a stored one shows no clock at all.
        m_clock->setExclusive(false);
        for (int i = 0; i < SpiSheetData::ClockRadioCount; ++i) {
            if (SpiSheetData::clockRadios()[std::size_t(i)].newProtocolOnly) {
                m_clock->button(i)->setChecked(false);
                m_clock->button(i)->setEnabled(false);
            }
        }
        m_clock->setExclusive(true);
    }

    // Bit order and polarities.
    const auto twoWay = [&](const QString& title, const QString& a, const QString& b, int checked) {
        QGroupBox* g = box(title, this);
        auto* l = new QVBoxLayout(g);
        QButtonGroup* group = radioGroup(this, g, l, {a, b}, checked);
        left->addWidget(g);
        return group;
    };
    m_bitOrder = twoWay(QStringLiteral("Bit Order"), QStringLiteral("MSB is sent first"),
                        QStringLiteral("LSB is sent first"), v.bitOrder);
    m_chipSelect = twoWay(QStringLiteral("Chip Select"), QStringLiteral("High when asserted (CS)"),
                          QStringLiteral("Low when asserted (CSB)"), v.chipSelect);
    m_dataIn = twoWay(QStringLiteral("Data In"), QStringLiteral("High = 1 (DI)"), QStringLiteral("Low = 1 (DIB)"),
                      v.dataIn);
    m_dataOut = twoWay(QStringLiteral("Data Out"), QStringLiteral("High = 1 (DO)"),
                       QStringLiteral("Low = 1 (DOB)"), v.dataOut);
    left->addStretch();

    // SPI type with its picture and notes.
    QGroupBox* typeBox = box(QStringLiteral("SPI Type"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    auto* radios = new QGridLayout;
    typeLayout->addLayout(radios);
    m_type = new QButtonGroup(this);
    // Four type radios per grid row: index i sits at row i / 4, column i % 4, so i = 5 lands at
    // row 1, column 1.
    for (int i = 0; i < SpiSheetData::TypeCount; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(SpiSheetData::typeInfo(i)->label), typeBox);
        m_type->addButton(radio, i);
        radios->addWidget(radio, i / 4, i % 4);
    }
    // Present on the page but not part of the choice.
    auto* type8 = new QRadioButton(QStringLiteral("Type 8"), typeBox);
    // Not added to m_type and not auto-exclusive, so it never unchecks a real type radio and never
    // appears in checkedId(); it fills grid cell row 1, column 3.
    type8->setAutoExclusive(false);
    type8->setEnabled(false);
    radios->addWidget(type8, 1, 3);
    // As in radioGroup, a stored type with no matching radio leaves the whole type group
    // unchecked.
    if (QAbstractButton* b = m_type->button(v.spiType))
        b->setChecked(true);

    m_picture = new QLabel(typeBox);
    m_picture->setFixedSize(SpiWaveformPicture::Width, SpiWaveformPicture::Height);
    typeLayout->addWidget(m_picture);
    typeLayout->addWidget(new QLabel(QStringLiteral("NOTES:  "), typeBox));
    // Taken by reference so that each new label is stored in m_notes itself.
    for (QLabel*& note : m_notes) {
        note = new QLabel(typeBox);
        typeLayout->addWidget(note);
    }
    typeLayout->addStretch();
    outer->addWidget(typeBox);
    page->addWidget(new QLabel(
        QStringLiteral("* 2MHz, 6MHz and 12 MHz only available when using the Larkspur SPI Dongle."), this));

    // idClicked fires only on user clicks, not on setChecked, so the stored type's picture is
    // drawn by the explicit call below.
    connect(m_type, &QButtonGroup::idClicked, this, &CConfigPage1::showType);
    showType(v.spiType);
}

void CConfigPage1::showType(int index)
{
    const SpiSheetData::TypeInfo* info = SpiSheetData::typeInfo(index);
    // typeInfo gives null for an index it has no entry for, such as -1 when no type is checked;
    // the picture and notes are then emptied.
    if (!info) {
        m_picture->clear();
        for (QLabel* note : m_notes)
            note->clear();
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(SpiWaveformPicture::render(*info)));
    // The notes go in the order that note(0..2) returns them: idle, valid edge, toggle edge.
    m_notes[0]->setText(QString::fromLatin1(info->idleNote));
    m_notes[1]->setText(QString::fromLatin1(info->validNote));
    m_notes[2]->setText(QString::fromLatin1(info->toggleNote));
}

SpiSheetData::PageValues CConfigPage1::values() const
{
    SpiSheetData::PageValues v;
    v.clockRadio = m_clock->checkedId();
    v.bitOrder = m_bitOrder->checkedId();
    v.chipSelect = m_chipSelect->checkedId();
    v.dataIn = m_dataIn->checkedId();
    v.dataOut = m_dataOut->checkedId();
    v.spiType = m_type->checkedId();
    return v;
}

bool CConfigPage1::hasClock() const
{
    // checkedId() is -1 when no clock is checked, for example when a stored new-protocol clock was
    // cleared on an old-protocol dongle.
    return m_clock->checkedId() >= 0;
}

QAbstractButton* CConfigPage1::clockRadio(int index) const { return m_clock->button(index); }
QAbstractButton* CConfigPage1::typeRadio(int index) const { return m_type->button(index); }
QAbstractButton* CConfigPage1::bitOrderRadio(int index) const { return m_bitOrder->button(index); }
QAbstractButton* CConfigPage1::chipSelectRadio(int index) const { return m_chipSelect->button(index); }
QAbstractButton* CConfigPage1::dataInRadio(int index) const { return m_dataIn->button(index); }
QAbstractButton* CConfigPage1::dataOutRadio(int index) const { return m_dataOut->button(index); }

QString CConfigPage1::note(int which) const
{
    // Any index outside 0..2 gives an empty string instead of reading past m_notes.
    return which >= 0 && which < 3 ? m_notes[which]->text() : QString();
}
