/*
 * Shows one line edit for each pin, labelled with that pin's default name and filled from `names`;
 * names() returns the current texts in pin order, always PinCount of them.
 */
#include "CConfigPinLabels.h"

#include "SpiConfigFile.h"

#include <QFormLayout>
#include <QLineEdit>

CConfigPinLabels::CConfigPinLabels(const QStringList& names, QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    for (int i = 0; i < PinCount; ++i) {
        // QStringList::value gives an empty string past the end, so a short list leaves the
        // remaining edits blank; names beyond PinCount are ignored.
        m_edits[i] = new QLineEdit(names.value(i), this);
        form->addRow(SpiDocumentContent::defaultPinName(i) + QLatin1Char(':'), m_edits[i]);
    }
}

QStringList CConfigPinLabels::names() const
{
    QStringList result;
    for (QLineEdit* edit : m_edits)
        result << edit->text();
    return result;
}

QLineEdit* CConfigPinLabels::edit(int index) const
{
    // Null for an index outside 0..PinCount-1.
    return index >= 0 && index < PinCount ? m_edits[index] : nullptr;
}
