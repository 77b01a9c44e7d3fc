#pragma once

#include "CMicrocodeViewPanel.h"
#include "CoalescedList.h"
#include "MicrocodeBuild.h"
#include "RamReader.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class CHexEdit;
class CLedButton;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShortcut;

// The data RAM group: Read All lists every data RAM word in columns of 64, Write writes one
// word, the two-channel build with code RAM reads lists a code RAM into one column, and one
// build carries a hidden injection-sequence group whose fault lamp follows the dongle's status
// packets. Replies are listed, never painted or judged here. A read runs while the window stays
// in use (its buttons rest meanwhile); Esc stops it, and so does hiding the view.
class CDataRamPanel : public CMicrocodeViewPanel
{
    Q_OBJECT
public:
    static constexpr int kColumnWords = 64;
    static constexpr int kAddresses = 64;
    // Dongle command that starts (value 1..7) or stops (0) an injection sequence.
    static constexpr std::uint8_t kSequenceCommand = 3;
    // Status packet of the injection fault input.
    static constexpr std::uint8_t kFaultStatusCode = 2;

    CDataRamPanel(const microcode::MicrocodeBuild& build, CMicrocodeBaseView* view);

    void OnReadAll();
    void OnWriteDataRam();
    // Code RAM n (1 or 2) into column n.
    void ReadCodeRam(int n);
    void OnSendSequence();
    void OnStopSequence();

    QListWidget* Column(int index) const { return m_columns.at(std::size_t(index)); }
    // The clock that ages the frame a read waits for (tests put in their own).
    void SetClock(replies::Clock now) { m_reader.SetClock(std::move(now)); }

    void OnInitialUpdate() override;
    void OnShow(bool shown) override;
    void OnSpiData(WPARAM wParam, LPARAM lParam) override;

private:
    // Empties `columns` columns from `firstColumn` on and starts `read`.
    void StartRead(microcode::RamRead read, int firstColumn, int columns);
    void OnReadEnded(const microcode::RamRead& read);
    void AddLine(const microcode::DataRamListing::Line& line);
    void EnableActions(bool enabled) override;

    const microcode::MicrocodeBuild& m_build;
    const microcode::DataRamFormSpec& m_spec;
    bool m_sequenceRunning = false;
    microcode::RamReader m_reader;
    // The buttons rest while a read runs.
    std::optional<BusyScope> m_readBusy;
    // What reaches each column, once per screen refresh.
    std::vector<std::unique_ptr<CoalescedList>> m_columnLines;
    QShortcut* m_stopRead = nullptr;

    QPushButton* m_readAll = nullptr;
    QPushButton* m_readCodeRam1 = nullptr;
    QPushButton* m_readCodeRam2 = nullptr;
    QPushButton* m_write = nullptr;
    std::vector<QListWidget*> m_columns;
    std::vector<QRadioButton*> m_radios;
    QComboBox* m_addressCombo = nullptr;
    CHexEdit* m_valueEdit = nullptr;
    QGroupBox* m_sequenceGroup = nullptr;
    QPushButton* m_sendSequence = nullptr;
    QPushButton* m_stopSequence = nullptr;
    QComboBox* m_sequenceCombo = nullptr;
    CLedButton* m_faultLed = nullptr;
};
