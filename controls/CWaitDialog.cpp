/*
 * Builds a dialog with a value field and an editable units combo, and fills them from the public
 * members each time the program shows it. The members are written back only when accept finds both
 * a valid number and a known unit. Parsing and unit lookup come from WaitInput; a refusal is
 * reported through userNotifier and puts focus on the field at fault.
 */
#include "CWaitDialog.h"

#include "UserNotifier.h"
#include "WaitInput.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

CWaitDialog::CWaitDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wait Command"));
    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("waitTime"));
    m_unitsCombo = new QComboBox(this);
    m_unitsCombo->setObjectName(QStringLiteral("units"));
    m_unitsCombo->setEditable(true);
    // Typed text must not become a new list entry.
    m_unitsCombo->setInsertPolicy(QComboBox::NoInsert);
    m_unitsCombo->addItems(WaitInput::units());
    // Typed units are limited to three characters.
    m_unitsCombo->lineEdit()->setMaxLength(3);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Wait Time:"), this), 0, 0);
    grid->addWidget(m_valueEdit, 0, 1);
    grid->addWidget(m_unitsCombo, 0, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CWaitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWaitDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CWaitDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads the fields; a spontaneous show from the window
    // system keeps what the user has typed.
    if (!event->spontaneous())
        loadFields();
}

void CWaitDialog::loadFields()
{
    m_valueEdit->setText(QString::number(m_waitValue));
    const int index = WaitInput::findUnit(m_unitsText);
    if (index >= 0) {
        m_unitsCombo->setCurrentIndex(index);
    } else {
        // An unknown stored unit is shown as it is, with no list entry selected, so accept refuses
        // it until it is corrected.
        m_unitsCombo->setCurrentIndex(-1);
        m_unitsCombo->setEditText(m_unitsText);
    }
    // Ready to be overtyped.
    m_valueEdit->setFocus(Qt::OtherFocusReason);
    m_valueEdit->selectAll();
}

void CWaitDialog::accept()
{
    QString error;
    const std::optional<std::uint32_t> value = WaitInput::parseValue(m_valueEdit->text(), &error);
    if (!value) {
        userNotifier().message(error, NoticeIcon::Exclamation);
        m_valueEdit->setFocus(Qt::OtherFocusReason);
        m_valueEdit->selectAll();
        return;
    }
    // A typed unit counts like the entry it names, never silently as milliseconds.
    const int unit = WaitInput::findUnit(m_unitsCombo->currentText());
    if (unit < 0) {
        userNotifier().message(WaitInput::unknownUnitMessage(), NoticeIcon::Exclamation);
        m_unitsCombo->setFocus(Qt::OtherFocusReason);
        m_unitsCombo->lineEdit()->selectAll();
        return;
    }
    // The members change only here, after both checks pass. The stored unit text is the list's
    // own, so a typed unit is replaced by the entry it matched.
    m_waitValue = *value;
    m_units = WaitInput::unitForIndex(unit);
    m_unitsText = m_units;
    m_unitsCombo->setCurrentIndex(unit);
    QDialog::accept();
}
