#pragma once

#include "RegisterRow.h"

#include <QWidget>
#include <array>
#include <vector>

class CColorStatic;
class CWrapBitCell;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The widgets of a register-table form: one row of sixteen bit cells (bit 15 at the left) under
// the group box caption, the register combo, the address field, Read, Write and Clear All, the
// hex value and, in the channel form, the channel radios. Controls carry their form ids as
// object names. What they do is the view's business.
class CRegisterTableForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kReadId = 1021;
    static constexpr int kWriteId = 1022;
    static constexpr int kValueLabelId = 1094;

    explicit CRegisterTableForm(const microcode::RegisterFormSpec& spec, QWidget* parent = nullptr);

    // The captions of the sixteen cells, bit 0 first (a missing one is empty).
    void SetLabels(const QStringList& labels);

    std::array<CColorStatic*, 16> Cells() const;
    QComboBox* RegisterCombo() const { return m_combo; }
    QLineEdit* AddressField() const { return m_address; }
    QLabel* ValueLabel() const { return m_value; }
    QPushButton* ReadButton() const { return m_read; }
    QPushButton* WriteButton() const { return m_write; }
    QPushButton* ClearAllButton() const { return m_clear; }
    const std::vector<QRadioButton*>& ChannelRadios() const { return m_radios; }

private:
    std::array<CWrapBitCell*, 16> m_cells{};
    QComboBox* m_combo = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_value = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_clear = nullptr;
    std::vector<QRadioButton*> m_radios;
};
