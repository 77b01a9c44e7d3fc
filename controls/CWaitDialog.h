#pragma once

#include "FrameworkApi.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;

// "Wait Command": asks for a wait time (1 to 10000) and its unit. The caller sets
// m_waitValue and m_unitsText before opening and reads m_waitValue, m_units and m_unitsText
// after OK. A unit typed into the combo is matched against the list like a picked one; a text
// that matches no unit is refused and the dialog stays open.
class TAMBOR_API CWaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CWaitDialog(QWidget* parent = nullptr);

    std::uint32_t m_waitValue = 1;
    QString m_units;
    QString m_unitsText = QStringLiteral("s");

    // The fields, for owners and tests.
    QLineEdit* valueEdit() const { return m_valueEdit; }
    QComboBox* unitsCombo() const { return m_unitsCombo; }

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadFields();

    QLineEdit* m_valueEdit = nullptr;
    QComboBox* m_unitsCombo = nullptr;
};
