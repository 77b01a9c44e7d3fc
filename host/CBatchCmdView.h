#pragma once

#include "CFormView.h"
#include "BatchLogQueue.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CBatchRunner;
class CTamborDoc;
class CWaitDialog;
class GenericLogView;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// "Batch Commands" of the generic device: builds a batch list from quick commands, output
// pin settings, pauses and waits, keeps named batches in the document, runs the list once or
// over and over through a CBatchRunner, and keeps a session log.
class CBatchCmdView : public CFormView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CBatchCmdView(QWidget* parent = nullptr);
    // Stops and joins a running batch first.
    ~CBatchCmdView() override;

    static constexpr int PinCount = 9;

    // Runs the prepared wait dialog and returns its result (QDialog::Accepted on OK). The
    // default is exec(); tests fill the fields and accept instead of waiting on a modal window.
    using WaitPrompt = std::function<int(CWaitDialog& dialog)>;
    void SetWaitPrompt(WaitPrompt prompt);

    // Labels of outputs 0..8 from the document's pin names (also after the pin-label page).
    void RefreshPinLabels();
    // The lines of "Commands To Send", first to last.
    QStringList CommandsToSend() const;
    bool IsRunning() const;
    // The least width: that of the form with the output pins under the session log.
    QSize minimumSizeHint() const override;

    // The operations behind the controls.
    void AddPinLine(int output, bool high);
    void OnAddQuickCommand();
    void OnRemoveLine();
    void OnMoveUp();
    void OnMoveDown();
    void OnAddPause();
    void OnAddWait();
    void OnClearAll();
    void OnBatchSelected(int index);
    void OnSaveBatch();
    void OnDeleteBatch();
    void OnSendOnce();
    void OnSendContinuously();
    void OnSaveLog();
    void OnClearLog();
    void OnDisableLogging();
    // Every line of the session log, first to last, those not drawn yet included (the lines
    // on their way too).
    QStringList LogLines();
    // Where the session log's lines enter, in the order they happen: the runner's lines, the
    // words as the writer sends them and the replies as the reader takes them in (the frame
    // ties both to it), each on the thread it happens on.
    const std::shared_ptr<BatchLogQueue>& LogQueue() const { return m_logQueue; }

Q_SIGNALS:
    // A run ended and the controls are restored.
    void runFinished();

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTamborDoc* document() const;
    void buildForm();
    // Places the parts for the room the window gives: the output pins in a column of their
    // own where there is width for it, else under the session log; the columns beside the log
    // no taller than the room shown, so that the view scrolls only for the pins under the log.
    void arrange();
    // The least width of the form with the pins in a column of their own, and under the log;
    // and of its columns but the pins', the first (the log's) `firstColumn` wide.
    int widthWithPinColumn() const;
    int widthWithPinsUnderLog() const;
    int columnsWidth(int firstColumn) const;
    void fillFromDocument();
    void fillAvailableCommands();
    void fillBatchNames();
    void insertBatchName(const QString& name);
    void removeBatchName(const QString& name);
    void setCommandLines(const QStringList& lines, int selected);
    void appendCommandLine(const QString& line);
    // Hands the list to the runner and the document; marks the document modified.
    void commandsChanged(bool markModified);
    // Puts the lines waiting in the queue into the log, in order.
    void takeRunLines();
    void startRun(bool continuous);
    void runEnded();

    QListWidget* m_available = nullptr;  // "Commands Available"
    QListWidget* m_commands = nullptr;   // "Commands To Send": the batch being edited
    GenericLogView* m_log = nullptr;     // "Batch Command Session Log"
    std::shared_ptr<BatchLogQueue> m_logQueue = std::make_shared<BatchLogQueue>(); // lines on their way to m_log
    std::atomic<bool> m_logWordsOn{false}; // "Log SPI Words Sent and Received", for the senders' threads
    QComboBox* m_batchName = nullptr;
    QLabel* m_pinLabels[PinCount] = {};
    QHBoxLayout* m_columns = nullptr;
    QVBoxLayout* m_logColumn = nullptr;
    QWidget* m_logBox = nullptr;
    QWidget* m_pins = nullptr;
    class Beside;
    Beside* m_beside = nullptr; // the columns between the log and the pins
    QPointer<QWidget> m_watchedViewport;
    QPushButton* m_sendOnce = nullptr;
    QPushButton* m_sendContinuously = nullptr;
    QCheckBox* m_logWords = nullptr;
    QCheckBox* m_disableLogging = nullptr;

    std::uint32_t m_lastWaitValue = 1;
    QString m_lastWaitUnits = QStringLiteral("s");
    WaitPrompt m_waitPrompt;
    bool m_connectedToDocument = false;
    std::unique_ptr<CBatchRunner> m_runner;
};
