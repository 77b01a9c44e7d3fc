#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// "Reference Clock": the dongle's reference clock (16-byte protocol only).
class CConfigRefClock : public QWidget
{
    Q_OBJECT
public:
    CConfigRefClock(int index, QWidget* parent = nullptr);

    int index() const; // -1 when nothing is checked
    QAbstractButton* radio(int index) const;

private:
    QButtonGroup* m_group = nullptr;
};
