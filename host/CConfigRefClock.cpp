/*
 * Shows one exclusive radio per reference-clock label; each id is the label's position, so index()
 * returns the same numbering the constructor was given, or -1.
 */
#include "CConfigRefClock.h"

#include "SpiSheetData.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CConfigRefClock::CConfigRefClock(int index, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Reference Clock Freqency"), this);
    auto* layout = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < SpiSheetData::RefClockCount; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(SpiSheetData::refClockLabels()[std::size_t(i)]), box);
        m_group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // An index with no radio leaves the group unchecked; index() is then -1, and the sheet falls
    // back to the index it was first given.
    if (QAbstractButton* b = m_group->button(index))
        b->setChecked(true);
    outer->addWidget(box);
    outer->addStretch();
}

int CConfigRefClock::index() const
{
    return m_group->checkedId();
}

QAbstractButton* CConfigRefClock::radio(int index) const
{
    return m_group->button(index);
}
