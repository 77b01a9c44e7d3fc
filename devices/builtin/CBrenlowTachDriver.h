#pragma once

#include "CBrenlowBaseView.h"

#include <array>

class QComboBox;
class QRadioButton;

// Tachometer driver registers. Beside the bit cells, a frequency list and three output-mode
// buttons act as editors of the configuration row's cells; Write still sends what the cells show.
class CBrenlowTachDriver : public CBrenlowBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBrenlowTachDriver(QWidget* parent = nullptr);

    // Configuration cells 0..2 take the index of the selected frequency; no selection, no change.
    void ApplyOscillatorFrequency();

    QComboBox* FrequencyList() const { return m_frequency; }
    QRadioButton* ModeButton(int index) const;

protected:
    void OnInitialUpdate() override;

private:
    void OnModeClicked(int index);

    QComboBox* m_frequency = nullptr;
    std::array<QRadioButton*, 3> m_modes{};
};
