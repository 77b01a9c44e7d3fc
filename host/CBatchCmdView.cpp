#include "CBatchCmdView.h"

#include "BatchLine.h"
#include "CBatchRunner.h"
#include "CTamborDoc.h"
#include "CWaitDialog.h"
#include "GenericLogView.h"
#include "QuickCommandOrder.h"
#include "UserNotifier.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char* const kDefaultPinNames[CBatchCmdView::PinCount] = {
    "Data 0", "Data 1", "Data 2", "Data 3", "Data 4", "Control 0", "Control 1", "Control 2", "Control 3"};

// The session log asks for a dozen lines at least: where the output pins stand under it, the
// view scrolls down rather than squeeze the log to a few lines.
constexpr int kLeastLogLines = 12;

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

// The columns beside the session log. Placed at the top of the form, they are as tall as the
// height they are given to fill (the room the window shows), never less than they need: where
// the pins stand under the log and the form is taller than the window, they do not stretch
// with it, and what is left below the fold is only the pins.
class CBatchCmdView::Beside : public QWidget
{
public:
    using QWidget::QWidget;

    void SetHeightToFill(int height)
    {
        height = std::max(height, minimumSizeHint().height());
        if (height == m_fill)
            return;
        m_fill = height;
        setMaximumHeight(height);
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        if (m_fill > 0)
            hint.setHeight(m_fill);
        return hint;
    }

private:
    int m_fill = 0;
};

CBatchCmdView::CBatchCmdView(QWidget* parent) : CFormView(parent)
{
    buildForm();

    CBatchRunner::Ports ports;
    // The worker only reports; the interface thread shows (events to a deleted view are
    // dropped, and the view joins the worker before it goes away). Its lines wait in the
    // queue with the words, and one event takes all those that came meanwhile.
    m_logQueue->SetWake([this] { QMetaObject::invokeMethod(this, [this] { takeRunLines(); }, Qt::QueuedConnection); });
    ports.log = [queue = m_logQueue.get()](const QString& line) { queue->Line(line); };
    ports.finished = [this] { QMetaObject::invokeMethod(this, [this] { runEnded(); }, Qt::QueuedConnection); };
    m_runner = std::make_unique<CBatchRunner>(ports);
    // Words are logged only in a continuous run, decided as each goes out.
    m_logQueue->SetWordLogging([this] { return m_logWordsOn.load() && m_runner->continuousRun(); });
    connect(m_logWords, &QCheckBox::toggled, this, [this](bool on) { m_logWordsOn = on; });
}

CBatchCmdView::~CBatchCmdView()
{
    // The queue may outlive the view (the writer holds it): it no longer reaches the view.
    m_logQueue->SetWake({});
    m_logQueue->SetWordLogging({});
    // A worker may be waiting for the user's answer, which the interface thread shows.
    m_runner->stopAndJoin([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
}

void CBatchCmdView::buildForm()
{
    auto* top = new QHBoxLayout(this);
    m_columns = top;

    // Session log.
    auto* logBox = new QGroupBox(QStringLiteral("Batch Command Session Log"), this);
    m_logBox = logBox;
    auto* logLayout = new QVBoxLayout(logBox);
    m_log = new GenericLogView(logBox);
    m_log->setObjectName(QStringLiteral("sessionLog"));
    m_log->setAccessibleName(logBox->title());
    m_log->setLeastLines(kLeastLogLines);
    logLayout->addWidget(m_log);
    auto* logButtons = new QHBoxLayout;
    auto* saveLog = makeButton(QStringLiteral("Save"), QStringLiteral("saveLog"), logBox);
    auto* clearLog = makeButton(QStringLiteral("Clear"), QStringLiteral("clearLog"), logBox);
    logButtons->addWidget(saveLog);
    logButtons->addWidget(clearLog);
    logLayout->addLayout(logButtons);
    m_logWords = new QCheckBox(QStringLiteral("Log SPI Words Sent and Received"), logBox);
    m_logWords->setObjectName(QStringLiteral("logWords"));
    m_disableLogging = new QCheckBox(QStringLiteral("Disable Logging (Improves Speed)"), logBox);
    m_disableLogging->setObjectName(QStringLiteral("disableLogging"));
    logLayout->addWidget(m_logWords);
    logLayout->addWidget(m_disableLogging);
    m_logColumn = new QVBoxLayout;
    m_logColumn->addWidget(logBox);
    top->addLayout(m_logColumn, 2);

    m_beside = new Beside(this);
    auto* beside = new QHBoxLayout(m_beside);
    beside->setContentsMargins(0, 0, 0, 0);

    // Quick commands available.
    auto* availableLayout = new QVBoxLayout;
    availableLayout->addWidget(new QLabel(QStringLiteral("Commands Available"), m_beside));
    m_available = new QListWidget(m_beside);
    m_available->setObjectName(QStringLiteral("commandsAvailable"));
    availableLayout->addWidget(m_available);
    beside->addLayout(availableLayout, 2);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    auto* add = makeButton(QStringLiteral("----->"), QStringLiteral("addCommand"), m_beside);
    auto* remove = makeButton(QStringLiteral("<-----"), QStringLiteral("removeLine"), m_beside);
    arrows->addWidget(add);
    arrows->addWidget(remove);
    arrows->addStretch();
    beside->addLayout(arrows);

    // The batch being edited, its name and the run controls.
    auto* sendLayout = new QVBoxLayout;
    sendLayout->addWidget(new QLabel(QStringLiteral("Commands To Send"), m_beside));
    m_commands = new QListWidget(m_beside);
    m_commands->setObjectName(QStringLiteral("commandsToSend"));
    sendLayout->addWidget(m_commands);
    auto* editButtons = new QGridLayout;
    auto* moveUp = makeButton(QStringLiteral("Move Up"), QStringLiteral("moveUp"), m_beside);
    auto* moveDown = makeButton(QStringLiteral("Move Down"), QStringLiteral("moveDown"), m_beside);
    auto* addPause = makeButton(QStringLiteral("Add Pause"), QStringLiteral("addPause"), m_beside);
    auto* addWait = makeButton(QStringLiteral("Add Wait"), QStringLiteral("addWait"), m_beside);
    auto* clearAll = makeButton(QStringLiteral("Clear All"), QStringLiteral("clearAll"), m_beside);
    editButtons->addWidget(moveUp, 0, 0);
    editButtons->addWidget(moveDown, 0, 1);
    editButtons->addWidget(addPause, 1, 0);
    editButtons->addWidget(addWait, 1, 1);
    editButtons->addWidget(clearAll, 2, 0, 1, 2);
    sendLayout->addLayout(editButtons);

    sendLayout->addWidget(new QLabel(QStringLiteral("Batch Name"), m_beside));
    m_batchName = new QComboBox(m_beside);
    m_batchName->setObjectName(QStringLiteral("batchName"));
    m_batchName->setEditable(true);
    // The typed name is only a name for Save and Delete, never a new entry by itself.
    m_batchName->setInsertPolicy(QComboBox::NoInsert);
    sendLayout->addWidget(m_batchName);
    auto* batchButtons = new QHBoxLayout;
    auto* saveBatch = makeButton(QStringLiteral("Save"), QStringLiteral("saveBatch"), m_beside);
    auto* deleteBatch = makeButton(QStringLiteral("Delete"), QStringLiteral("deleteBatch"), m_beside);
    batchButtons->addWidget(saveBatch);
    batchButtons->addWidget(deleteBatch);
    sendLayout->addLayout(batchButtons);

    auto* runButtons = new QHBoxLayout;
    m_sendOnce = makeButton(QStringLiteral("Send Once"), QStringLiteral("sendOnce"), m_beside);
    m_sendContinuously = makeButton(QStringLiteral("Send Continuously"), QStringLiteral("sendContinuously"), m_beside);
    // The button reads "Stop" during a continuous run; a fixed width keeps the form still.
    m_sendContinuously->setMinimumWidth(m_sendContinuously->sizeHint().width());
    runButtons->addWidget(m_sendOnce);
    runButtons->addWidget(m_sendContinuously);
    sendLayout->addLayout(runButtons);
    beside->addLayout(sendLayout, 3);
    top->addWidget(m_beside, 5, Qt::AlignTop);

    // One row per output: its label, then High and Low.
    m_pins = new QWidget(this);
    m_pins->setObjectName(QStringLiteral("outputPins"));
    auto* pins = new QGridLayout(m_pins);
    pins->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < PinCount; ++n) {
        m_pinLabels[n] = new QLabel(QString::fromLatin1(kDefaultPinNames[n]), m_pins);
        m_pinLabels[n]->setObjectName(QStringLiteral("pinLabel%1").arg(n));
        auto* high = makeButton(QStringLiteral("High ==>"), QStringLiteral("high%1").arg(n), m_pins);
        auto* low = makeButton(QStringLiteral("Low ==>"), QStringLiteral("low%1").arg(n), m_pins);
        pins->addWidget(m_pinLabels[n], n, 0);
        pins->addWidget(high, n, 1);
        pins->addWidget(low, n, 2);
        connect(high, &QPushButton::clicked, this, [this, n] { AddPinLine(n, true); });
        connect(low, &QPushButton::clicked, this, [this, n] { AddPinLine(n, false); });
    }
    top->addWidget(m_pins, 2, Qt::AlignTop);

    connect(saveLog, &QPushButton::clicked, this, &CBatchCmdView::OnSaveLog);
    connect(clearLog, &QPushButton::clicked, this, &CBatchCmdView::OnClearLog);
    connect(m_disableLogging, &QCheckBox::clicked, this, &CBatchCmdView::OnDisableLogging);
    connect(add, &QPushButton::clicked, this, &CBatchCmdView::OnAddQuickCommand);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CBatchCmdView::OnAddQuickCommand);
    connect(remove, &QPushButton::clicked, this, &CBatchCmdView::OnRemoveLine);
    connect(moveUp, &QPushButton::clicked, this, &CBatchCmdView::OnMoveUp);
    connect(moveDown, &QPushButton::clicked, this, &CBatchCmdView::OnMoveDown);
    connect(addPause, &QPushButton::clicked, this, &CBatchCmdView::OnAddPause);
    connect(addWait, &QPushButton::clicked, this, &CBatchCmdView::OnAddWait);
    connect(clearAll, &QPushButton::clicked, this, &CBatchCmdView::OnClearAll);
    connect(m_batchName, &QComboBox::activated, this, &CBatchCmdView::OnBatchSelected);
    connect(saveBatch, &QPushButton::clicked, this, &CBatchCmdView::OnSaveBatch);
    connect(deleteBatch, &QPushButton::clicked, this, &CBatchCmdView::OnDeleteBatch);
    connect(m_sendOnce, &QPushButton::clicked, this, &CBatchCmdView::OnSendOnce);
    connect(m_sendContinuously, &QPushButton::clicked, this, &CBatchCmdView::OnSendContinuously);
}

CTamborDoc* CBatchCmdView::document() const
{
    return qobject_cast<CTamborDoc*>(GetDocument());
}

void CBatchCmdView::SetWaitPrompt(WaitPrompt prompt)
{
    m_waitPrompt = std::move(prompt);
}

bool CBatchCmdView::IsRunning() const
{
    return m_runner->isRunning();
}

QStringList CBatchCmdView::CommandsToSend() const
{
    QStringList lines;
    lines.reserve(m_commands->count());
    for (int i = 0; i < m_commands->count(); ++i)
        lines << m_commands->item(i)->text();
    return lines;
}

// --- Filling from the document ------------------------------------------------------------------

void CBatchCmdView::OnInitialUpdate()
{
    CTamborDoc* doc = document();
    if (!doc)
        return;
    if (!m_connectedToDocument) {
        m_connectedToDocument = true;
        // A new or opened document is copied into the view again.
        connect(doc, &CTamborDoc::documentReset, this, &CBatchCmdView::fillFromDocument);
        connect(doc, &CTamborDoc::pinNamesChanged, this, &CBatchCmdView::RefreshPinLabels);
    }
    fillFromDocument();
}

void CBatchCmdView::fillFromDocument()
{
    CTamborDoc* doc = document();
    if (!doc)
        return;
    fillAvailableCommands();
    setCommandLines(doc->GetListToSend(), -1);
    commandsChanged(false);
    fillBatchNames();
    RefreshPinLabels();
}

void CBatchCmdView::OnShowWindow(bool show)
{
    // Quick commands saved in the generic view meanwhile appear.
    if (show && document())
        fillAvailableCommands();
}

void CBatchCmdView::fillAvailableCommands()
{
    m_available->clear();
    if (CTamborDoc* doc = document())
        m_available->addItems(QuickCommandOrder::sorted(doc->GetQuickCommandNames()));
}

void CBatchCmdView::fillBatchNames()
{
    m_batchName->clear();
    if (CTamborDoc* doc = document())
        m_batchName->addItems(QuickCommandOrder::sorted(doc->GetBatchNames()));
    // Filling chooses no batch: the name field starts empty.
    m_batchName->setCurrentIndex(-1);
}

void CBatchCmdView::insertBatchName(const QString& name)
{
    int index = 0;
    while (index < m_batchName->count() && QuickCommandOrder::lessThan(m_batchName->itemText(index), name))
        ++index;
    m_batchName->insertItem(index, name);
}

void CBatchCmdView::removeBatchName(const QString& name)
{
    // The exact name: with "a" and "A", or "Test" and "Test 2", only the one meant goes.
    const int index = m_batchName->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_batchName->removeItem(index);
}

void CBatchCmdView::RefreshPinLabels()
{
    CTamborDoc* doc = document();
    for (int n = 0; n < PinCount; ++n)
        m_pinLabels[n]->setText(doc ? doc->GetPinName(n) : QString::fromLatin1(kDefaultPinNames[n]));
}

// --- Editing the list -------------------------------------------------------------------------------

void CBatchCmdView::setCommandLines(const QStringList& lines, int selected)
{
    m_commands->clear();
    m_commands->addItems(lines);
    if (selected >= 0 && selected < m_commands->count())
        m_commands->setCurrentRow(selected);
}

void CBatchCmdView::appendCommandLine(const QString& line)
{
    m_commands->addItem(line);
    commandsChanged(true);
}

void CBatchCmdView::commandsChanged(bool markModified)
{
    const QStringList lines = CommandsToSend();
    // A running batch reads its lines from here, so edits take effect within the pass.
    m_runner->setLines(lines);
    if (CTamborDoc* doc = document()) {
        doc->SetBatchEditList(lines);
        if (markModified)
            doc->SetModifiedFlag(true);
    }
}

void CBatchCmdView::AddPinLine(int output, bool high)
{
    std::optional<QString> pinName;
    if (CTamborDoc* doc = document())
        pinName = doc->GetPinName(output);
    appendCommandLine(BatchLine::setLine(output, high, pinName));
}

void CBatchCmdView::OnAddQuickCommand()
{
    QListWidgetItem* item = m_available->currentItem();
    if (!item || !item->isSelected())
        return;
    appendCommandLine(item->text());
}

namespace {
int selectedRow(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}
} // namespace

void CBatchCmdView::OnRemoveLine()
{
    QStringList lines = CommandsToSend();
    int selected = selectedRow(m_commands);
    if (!BatchListOps::remove(lines, selected))
        return;
    setCommandLines(lines, selected);
    commandsChanged(true);
}

void CBatchCmdView::OnMoveUp()
{
    QStringList lines = CommandsToSend();
    int selected = selectedRow(m_commands);
    if (!BatchListOps::moveUp(lines, selected))
        return;
    setCommandLines(lines, selected);
    commandsChanged(true);
}

void CBatchCmdView::OnMoveDown()
{
    QStringList lines = CommandsToSend();
    int selected = selectedRow(m_commands);
    if (!BatchListOps::moveDown(lines, selected))
        return;
    setCommandLines(lines, selected);
    commandsChanged(true);
}

void CBatchCmdView::OnAddPause()
{
    appendCommandLine(BatchLine::pauseLine());
}

void CBatchCmdView::OnAddWait()
{
    CWaitDialog dialog(this);
    dialog.m_waitValue = m_lastWaitValue;
    dialog.m_unitsText = m_lastWaitUnits;
    const int result = m_waitPrompt ? m_waitPrompt(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    m_lastWaitValue = dialog.m_waitValue;
    m_lastWaitUnits = dialog.m_unitsText;
    appendCommandLine(BatchLine::waitLine(dialog.m_waitValue, dialog.m_units));
}

void CBatchCmdView::OnClearAll()
{
    m_commands->clear();
    commandsChanged(true);
}

// --- Named batches ---------------------------------------------------------------------------------

void CBatchCmdView::OnBatchSelected(int index)
{
    CTamborDoc* doc = document();
    if (!doc || index < 0)
        return;
    QStringList lines;
    if (!doc->GetBatch(m_batchName->itemText(index), &lines))
        return;
    setCommandLines(lines, -1);
    commandsChanged(true);
}

void CBatchCmdView::OnSaveBatch()
{
    CTamborDoc* doc = document();
    const QString name = m_batchName->currentText();
    if (name.isEmpty()) {
        userNotifier().message(QStringLiteral("Please enter a batch name"));
        return;
    }
    if (!doc)
        return;
    if (doc->HasBatch(name)) {
        if (!userNotifier().question(
                QStringLiteral("The batch command named %1 already exists.  Do you want to replace it?").arg(name)))
            return;
        removeBatchName(name);
    }
    doc->SetBatch(name, CommandsToSend());
    insertBatchName(name);
    m_batchName->setCurrentIndex(m_batchName->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    doc->SetModifiedFlag(true);
    userNotifier().message(QStringLiteral("Batch command saved."), NoticeIcon::Information);
}

void CBatchCmdView::OnDeleteBatch()
{
    CTamborDoc* doc = document();
    const QString name = m_batchName->currentText();
    if (name.isEmpty()) {
        userNotifier().message(QStringLiteral("Please select a batch command to delete"));
        return;
    }
    if (!doc || !doc->HasBatch(name))
        return;
    if (!userNotifier().question(
            QStringLiteral("Are you sure you want to delete the batch command named %1?").arg(name)))
        return;
    doc->DeleteBatch(name);
    removeBatchName(name);
    // Removing the entry may select another one; the typed name stays.
    m_batchName->setEditText(name);
    doc->SetModifiedFlag(true);
}

// --- Running -----------------------------------------------------------------------------------------

void CBatchCmdView::startRun(bool continuous)
{
    if (m_runner->isRunning())
        return;
    if (CTamborDoc* doc = document()) {
        // The document looks quick commands up under its own lock, so the interface stays live.
        m_runner->setQuickCommandLookup([doc](const QString& name) { return doc->FindQuickCommand(name); });
    } else {
        m_runner->setQuickCommandLookup({});
    }
    m_runner->setLines(CommandsToSend());
    m_runner->setLoggingDisabled(m_disableLogging->isChecked());
    if (!m_runner->start(continuous))
        return;
    m_sendOnce->setEnabled(false);
    if (continuous) {
        m_sendContinuously->setText(QStringLiteral("Stop"));
        m_batchName->setEnabled(false);
    } else {
        m_sendContinuously->setEnabled(false);
    }
}

void CBatchCmdView::OnSendOnce()
{
    if (!m_runner->isRunning())
        startRun(false);
}

void CBatchCmdView::OnSendContinuously()
{
    if (m_runner->isRunning()) {
        // Stop: the run ends at once, also in the middle of a wait. The button stays off until
        // the worker has ended, so a second run cannot start beside it.
        if (m_runner->continuousRun()) {
            m_runner->requestStop();
            m_sendContinuously->setEnabled(false);
        }
        return;
    }
    startRun(true);
}

void CBatchCmdView::runEnded()
{
    // A notice that arrives after a newer run has started belongs to the older one.
    if (m_runner->isRunning())
        return;
    m_runner->join();
    takeRunLines(); // the whole run is in the log when the buttons come back
    m_sendOnce->setEnabled(true);
    m_sendContinuously->setText(QStringLiteral("Send Continuously"));
    m_sendContinuously->setEnabled(true);
    m_batchName->setEnabled(true);
    Q_EMIT runFinished();
}

// --- Log ----------------------------------------------------------------------------------------------

QStringList CBatchCmdView::LogLines()
{
    takeRunLines();
    return m_log->allLines();
}

void CBatchCmdView::takeRunLines()
{
    m_logQueue->TakeAll([this](const char* text, int length) { m_log->appendLine(text, length); });
}

void CBatchCmdView::OnDisableLogging()
{
    const bool disabled = m_disableLogging->isChecked();
    m_runner->setLoggingDisabled(disabled);
    m_logWords->setEnabled(!disabled);
}

void CBatchCmdView::OnSaveLog()
{
    m_log->saveAs();
}

void CBatchCmdView::OnClearLog()
{
    m_logQueue->Clear();
    m_log->clear();
}

int CBatchCmdView::columnsWidth(int firstColumn) const
{
    const QMargins margins = m_columns->contentsMargins();
    return margins.left() + firstColumn + m_columns->spacing() + m_beside->minimumSizeHint().width() + margins.right();
}

int CBatchCmdView::widthWithPinsUnderLog() const
{
    return columnsWidth(std::max(m_logBox->minimumSizeHint().width(), m_pins->minimumSizeHint().width()));
}

int CBatchCmdView::widthWithPinColumn() const
{
    return columnsWidth(m_logBox->minimumSizeHint().width()) + m_columns->spacing() + m_pins->minimumSizeHint().width();
}

QSize CBatchCmdView::minimumSizeHint() const
{
    return {widthWithPinsUnderLog(), CFormView::minimumSizeHint().height()};
}

void CBatchCmdView::resizeEvent(QResizeEvent* event)
{
    CFormView::resizeEvent(event);
    arrange();
}

void CBatchCmdView::showEvent(QShowEvent* event)
{
    CFormView::showEvent(event);
    // The room shown changes with the window also where the form, taller than it, keeps its size.
    QAbstractScrollArea* area = EnclosingScrollArea();
    QWidget* viewport = area ? area->viewport() : nullptr;
    if (viewport != m_watchedViewport) {
        if (m_watchedViewport)
            m_watchedViewport->removeEventFilter(this);
        m_watchedViewport = viewport;
        if (viewport)
            viewport->installEventFilter(this);
    }
    arrange();
}

bool CBatchCmdView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedViewport && event->type() == QEvent::Resize)
        arrange();
    return CFormView::eventFilter(watched, event);
}

void CBatchCmdView::arrange()
{
    // Measured on the room the window gives, not on the view's own size: that is narrower by a
    // scroll bar while the view scrolls, and a view placed by it would keep the pins wherever
    // the size before had put them.
    QAbstractScrollArea* area = EnclosingScrollArea();
    const QSize room = area ? area->contentsRect().size() : size();
    const QMargins margins = m_columns->contentsMargins();
    const int tallestColumn = std::max({m_logBox->minimumSizeHint().height(), m_beside->minimumSizeHint().height(),
                                        m_pins->minimumSizeHint().height()});
    int pinColumnWidth = widthWithPinColumn();
    if (area && margins.top() + tallestColumn + margins.bottom() > room.height())
        pinColumnWidth += area->verticalScrollBar()->sizeHint().width(); // it would scroll
    const bool ownColumn = room.width() >= pinColumnWidth;
    if (ownColumn != (m_columns->indexOf(m_pins) >= 0)) {
        if (ownColumn) {
            m_logColumn->removeWidget(m_pins);
            m_columns->addWidget(m_pins, 2, Qt::AlignTop);
        } else {
            m_columns->removeWidget(m_pins);
            m_logColumn->addWidget(m_pins);
        }
    }
    const int shown = area ? area->viewport()->height() : height();
    m_beside->SetHeightToFill(shown - margins.top() - margins.bottom());
}
