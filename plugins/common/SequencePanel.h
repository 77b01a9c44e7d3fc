#pragma once

#include "SequenceRunner.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace templatea {

// The sequence view's controls: the table of the plug-in's sequence list, its editing,
// Save/Load and the runner. The owning view supplies the sends and forwards replies.
class SequencePanel : public QWidget
{
    Q_OBJECT
public:
    struct Sender
    {
        std::function<bool(std::uint32_t)> sendWord; // marks the reply as awaited, then sends
        std::function<void(std::uint8_t)> sendCode;
        // Optional: sends that name the step awaiting the reply, and mode steps that send and
        // await one (see SequenceRunner::Callbacks).
        std::function<bool(std::uint32_t, int ticket)> sendStepWord;
        std::function<bool(const QString& name, int ticket)> modeStep;
    };
    // The buttons a device's sequence view has beside the common ones.
    struct Controls
    {
        bool dataToggle = true; // "Insert Data 0 Toggle"
        bool stop = true;       // "Stop"
    };

    SequencePanel(QStringList* steps, Sender sender, QWidget* parent = nullptr);
    SequencePanel(QStringList* steps, Sender sender, QWidget* parent, Controls controls);
    ~SequencePanel() override;

    // Rebuilds the table from the list; put off while a run is going.
    void RefreshList();
    // A reply to the view: the waiting step's response.
    bool OnReply(std::uint32_t word);
    // The reply the waiting step's frame was owed will not come.
    bool OnLost();
    // Stops a run and waits for its thread, serving the interface thread meanwhile.
    void Shutdown();

    bool Running() const { return m_runner.Running(); }
    SequenceRunner& Runner() { return m_runner; }
    QTableWidget* Table() const { return m_table; }

Q_SIGNALS:
    // A run has ended (after its last queued update).
    void runFinished();

private:
    void InsertWait();
    void InsertDataToggle();
    void RemoveSelected();
    void Move(int delta);
    void ClearList();
    void Save();
    void Load();
    void Run();
    void RebuildSteps();
    void SelectRow(int row);
    void SetEditingEnabled(bool enabled);
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);

    QStringList* m_steps;
    Sender m_sender;
    SequenceRunner m_runner;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_waitEdit = nullptr;
    QCheckBox* m_loopBox = nullptr;
    QPushButton* m_runButton = nullptr;
    std::vector<QPushButton*> m_editButtons;
    bool m_refreshPending = false;
};

} // namespace templatea
