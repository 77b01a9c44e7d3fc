#pragma once

#include "SpiSettings.h"
#include "SpiSheetData.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;

// "SPI Parameters": clock, bit order, chip-select and data polarities, SPI type with its
// waveform picture and notes.
class CConfigPage1 : public QWidget
{
    Q_OBJECT
public:
    CConfigPage1(const SpiSettings& settings, bool newProtocol, QWidget* parent = nullptr);

    // The checked radio of every group (-1 where none is checked).
    SpiSheetData::PageValues values() const;
    // False while no clock radio is checked (the page cannot be left then).
    bool hasClock() const;

    QAbstractButton* clockRadio(int index) const;
    QAbstractButton* typeRadio(int index) const;
    QAbstractButton* bitOrderRadio(int index) const;
    QAbstractButton* chipSelectRadio(int index) const;
    QAbstractButton* dataInRadio(int index) const;
    QAbstractButton* dataOutRadio(int index) const;
    QLabel* picture() const { return m_picture; }
    // The three notes: clock idle, valid edge, toggle edge.
    QString note(int which) const;

private:
    void showType(int index);

    QButtonGroup* m_clock = nullptr;
    QButtonGroup* m_bitOrder = nullptr;
    QButtonGroup* m_chipSelect = nullptr;
    QButtonGroup* m_dataIn = nullptr;
    QButtonGroup* m_dataOut = nullptr;
    QButtonGroup* m_type = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_notes[3] = {};
};
