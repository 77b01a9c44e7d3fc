#pragma once

#include "CMicrocodeViewPanel.h"
#include "CoalescedList.h"
#include "DownloadLink.h"
#include "MicrocodeBuild.h"
#include "MicrocodeDownloader.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The microcode group: one file-name field with a check box per image of the download list,
// the "Download Status" list, Save and Load of the list, Download All, flash enable, the
// RESETB and DRVEN pins, the start-pulse width and Reset, Download and Enable. A download list
// handed over by the host (WM_LOAD_COMMAND_FILE) is loaded into the fields. A download holds the
// user's clicks and keys back while it runs; closing the program stops it between two frames.
class CDownloadPanel : public CMicrocodeViewPanel, private microcode::DownloadLink
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kDrven = 1u << 0;
    static constexpr std::uint32_t kResetb = 1u << 1;
    static constexpr int kResetPauseMs = 100;

    CDownloadPanel(const microcode::MicrocodeBuild& build, CMicrocodeBaseView* view);

    // Buttons, also reachable without clicks.
    void SaveDownloadList();
    void OnLoadFilenames();
    bool LoadDownloadList(const QString& path);
    // The list the host was given on its command line.
    void OnLoadCommandFile(const QString& path);
    microcode::DownloadResult DownloadAll();
    void EnableFlashAllChannels();
    void ResetDownloadEnable();
    void OnResetbHigh() { SetOutput(kResetb, true); }
    void OnResetbLow() { SetOutput(kResetb, false); }
    void OnDrvenHigh() { SetOutput(kDrven, true); }
    void OnDrvenLow() { SetOutput(kDrven, false); }
    void OnStartPulseWidth(int index);

    QStringList FieldTexts() const;
    void SetFieldTexts(const QStringList& texts);
    // The "Download Status" lines, those still waiting for the list's next refresh included.
    QStringList StatusLines() const;
    std::uint32_t Outputs() const { return m_outputs; }
    const microcode::DownloadResult& LastResult() const { return m_lastResult; }

    // The pauses of Reset, Download and Enable (tests record them instead of waiting).
    void SetPause(std::function<void(int ms)> pause) { m_pause = std::move(pause); }

    void OnInitialUpdate() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:

    // DownloadLink
    bool Send(std::uint32_t value, int bits) override;
    std::uint64_t WrongReplies() const override;
    std::uint64_t MissingReplies() const override;
    void SettleReplies() override;
    void AddStatusLine(const QString& text) override;
    bool Stopped() const override;

    // `quiet`: the closing message only when something went wrong.
    microcode::DownloadResult RunDownload(bool quiet);
    void SetOutput(std::uint32_t bit, bool high);
    void Pause(int ms);
    void Browse(int field);
    void EnableActions(bool enabled) override;
    QString StartDirectory() const;
    QString SuggestedListPath() const;

    const microcode::MicrocodeBuild& m_build;
    const microcode::MicroCodeFormSpec& m_spec;
    std::vector<QLineEdit*> m_fields;
    std::vector<QCheckBox*> m_checks;
    std::vector<QPushButton*> m_buttons; // every action, disabled while a download runs
    QListWidget* m_statusList = nullptr;
    std::unique_ptr<CoalescedList> m_statusLines; // what reaches the list, once per refresh
    QComboBox* m_startPulseCombo = nullptr;
    // Set while the combo turns typed text into a choice: that choice sends no code.
    bool m_startPulseTyped = false;
    std::uint32_t m_outputs = 0;
    std::function<void(int)> m_pause;
    QString m_lastDirectory;
    microcode::DownloadResult m_lastResult;
};
