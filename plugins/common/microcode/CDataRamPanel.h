#pragma once

#include "CMicrocodeViewPanel.h"
#include "DataRamListing.h"
#include "DownloadPlan.h"
#include "MicrocodeBuild.h"

#include <optional>
#include <vector>

class CHexEdit;
class CLedButton;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// The data RAM group: Read All lists every data RAM word in columns of 64, Write writes one
// word, the two-channel build with code RAM reads lists a code RAM into one column, and one
// build carries a hidden injection-sequence group whose fault lamp follows the dongle's status
// packets. Replies are listed, never painted or judged here.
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

    void OnInitialUpdate() override;
    void OnShow(bool shown) override;
    void OnSpiData(WPARAM wParam, LPARAM lParam) override;

private:
    // Starts the listing once the replies owed to earlier frames are in (or given up).
    void BeginRead(int words, int firstColumn, int perColumn);
    // One frame of a read, sent once the one before it is settled, and settled in turn: its
    // reply came, or the wait for it ran out. False when it was not sent or the read ended
    // meanwhile (the view was hidden).
    bool SendReadFrame(const microcode::Frame& frame, bool word);
    // A set-up frame of a read: its reply is skipped. False as SendReadFrame.
    bool SendSetUp(std::uint32_t value, int bits);
    // The set-up frames in order; a failed send ends the read (false).
    bool SetUpRead(const std::vector<microcode::Frame>& frames);
    // One clock word per RAM word, each reply a word; a failed send ends the read. Then the
    // user is told when replies were missing.
    void ClockOut(int words);
    void AddLine(const std::optional<microcode::DataRamListing::Line>& line);
    void EnableActions(bool enabled) override;

    const microcode::MicrocodeBuild& m_build;
    const microcode::DataRamFormSpec& m_spec;
    microcode::DataRamListing m_listing;
    bool m_sequenceRunning = false;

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
