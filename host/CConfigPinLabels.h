#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;

// "Extra Pin Labels": the names of the nine digital output pins.
class CConfigPinLabels : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PinCount = 9;

    CConfigPinLabels(const QStringList& names, QWidget* parent = nullptr);

    QStringList names() const;
    QLineEdit* edit(int index) const;

private:
    QLineEdit* m_edits[PinCount] = {};
};
