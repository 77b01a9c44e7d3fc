/*
 * Shows the list behind m_steps as a four-column table and edits it. Most edits change the list
 * and then rebuild the table with RefreshList; Move does the opposite, swapping table cells and
 * rebuilding the list. Run copies the list into runner steps, disables editing and starts the
 * SequenceRunner. Runner callbacks that touch widgets are queued onto the panel's thread. The
 * owning view forwards replies and lost replies through OnReply/OnLost.
 */
#include "SequencePanel.h"

#include "ReplyPump.h"
#include "SequenceFile.h"
#include "UserNotifier.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace templatea {

namespace {
// The order matches the header labels, and the cell helpers index by these values.
enum Column { ItemColumn, CommandColumn, ValueColumn, ResponseColumn };
const QString kFilter = QStringLiteral("MyType Files (*.txt);;All Files (*)");
} // namespace

SequencePanel::SequencePanel(QStringList* steps, Sender sender, QWidget* parent)
    : SequencePanel(steps, std::move(sender), parent, Controls())
{
}

SequencePanel::SequencePanel(QStringList* steps, Sender sender, QWidget* parent, Controls controls)
    : QWidget(parent), m_steps(steps), m_sender(std::move(sender))
{
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("sequence.table"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Command"), QStringLiteral("Command Value"), QStringLiteral("Response Value")});
    m_table->setColumnWidth(ItemColumn, 50);
    m_table->setColumnWidth(CommandColumn, 200);
    m_table->setColumnWidth(ValueColumn, 200);
    m_table->setColumnWidth(ResponseColumn, 200);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);

    // Buttons made with editing true are collected so a run can disable them; Save, Run and Stop
    // stay out of that set, and Run is disabled on its own.
    auto button = [this](const QString& text, const QString& name, bool editing) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        if (editing)
            m_editButtons.push_back(b);
        return b;
    };
    m_waitEdit = new QLineEdit(this);
    m_waitEdit->setObjectName(QStringLiteral("sequence.wait"));
    m_waitEdit->setMaximumWidth(120);
    // Only digits are accepted, so a Wait value is a non-negative decimal; an empty field is
    // rejected by InsertWait.
    m_waitEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_waitEdit));
    QPushButton* insertWait = button(QStringLiteral("Insert Wait"), QStringLiteral("sequence.insertWait"), true);
    // A device without them has no such buttons at all.
    QPushButton* toggle = controls.dataToggle
        ? button(QStringLiteral("Insert Data 0 Toggle"), QStringLiteral("sequence.insertToggle"), true)
        : nullptr;
    QPushButton* remove = button(QStringLiteral("Remove Selected Line"), QStringLiteral("sequence.remove"), true);
    QPushButton* up = button(QStringLiteral("Move Up"), QStringLiteral("sequence.up"), true);
    QPushButton* down = button(QStringLiteral("Move Down"), QStringLiteral("sequence.down"), true);
    QPushButton* clear = button(QStringLiteral("Clear List"), QStringLiteral("sequence.clear"), true);
    QPushButton* save = button(QStringLiteral("Save"), QStringLiteral("sequence.save"), false);
    QPushButton* load = button(QStringLiteral("Load"), QStringLiteral("sequence.load"), true);
    m_runButton = button(QStringLiteral("Run"), QStringLiteral("sequence.run"), false);
    QPushButton* stop = controls.stop ? button(QStringLiteral("Stop"), QStringLiteral("sequence.stop"), false) : nullptr;
    m_loopBox = new QCheckBox(QStringLiteral("Loop"), this);
    m_loopBox->setObjectName(QStringLiteral("sequence.loop"));
    // A null toggle or stop entry is skipped by the loop below, so its row simply closes up.
    const std::vector<std::vector<QWidget*>> rows = {
        {new QLabel(QStringLiteral("Wait Time (ms)"), this), m_waitEdit, insertWait, toggle},
        {remove, up, down, clear},
        {save, load},
        {m_runButton, stop, m_loopBox},
    };
    for (const auto& widgets : rows) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : widgets)
            if (w)
                row->addWidget(w);
        row->addStretch();
        layout->addLayout(row);
    }

    connect(insertWait, &QPushButton::clicked, this, &SequencePanel::InsertWait);
    if (toggle)
        connect(toggle, &QPushButton::clicked, this, &SequencePanel::InsertDataToggle);
    connect(remove, &QPushButton::clicked, this, &SequencePanel::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(+1); });
    connect(clear, &QPushButton::clicked, this, &SequencePanel::ClearList);
    connect(save, &QPushButton::clicked, this, &SequencePanel::Save);
    connect(load, &QPushButton::clicked, this, &SequencePanel::Load);
    connect(m_runButton, &QPushButton::clicked, this, &SequencePanel::Run);
    if (stop)
        connect(stop, &QPushButton::clicked, this, [this] { m_runner.Stop(); });
    // clicked fires on user clicks only, not on setChecked, so unchecking the box after a failed
    // send does not reach SetLoop.
    connect(m_loopBox, &QCheckBox::clicked, this, [this](bool on) { m_runner.SetLoop(on); });

    // The runner's updates reach the widgets through queued calls; none outlives the panel.
    SequenceRunner::Callbacks callbacks;
    // A missing sendWord counts as a failed send instead of calling an empty std::function, which
    // would throw bad_function_call.
    callbacks.sendWord = [this](std::uint32_t word) { return m_sender.sendWord && m_sender.sendWord(word); };
    callbacks.sendCode = [this](std::uint8_t code) {
        if (m_sender.sendCode)
            m_sender.sendCode(code);
    };
    // These two pass through as given, so they stay empty when the view supplied none.
    callbacks.sendStepWord = m_sender.sendStepWord;
    callbacks.modeStep = m_sender.modeStep;
    callbacks.passStarted = [this] {
        // Clearing every response at the start of each pass means a looping run shows only the
        // current pass.
        QMetaObject::invokeMethod(this, [this] {
            for (int row = 0; row < m_table->rowCount(); ++row)
                SetCellText(row, ResponseColumn, QString());
        }, Qt::QueuedConnection);
    };
    callbacks.rowStarted = [this](int row) {
        QMetaObject::invokeMethod(this, [this, row] { SelectRow(row); }, Qt::QueuedConnection);
    };
    callbacks.response = [this](int row, QString text) {
        QMetaObject::invokeMethod(this, [this, row, text] { SetCellText(row, ResponseColumn, text); },
                                  Qt::QueuedConnection);
    };
    callbacks.finished = [this](bool sendFailed) {
        QMetaObject::invokeMethod(this, [this, sendFailed] {
            // A failed send switched looping off; the box says so too.
            if (sendFailed)
                m_loopBox->setChecked(false);
            m_runButton->setEnabled(true);
            SetEditingEnabled(true);
            // A refresh put off during the run happens here, once editing is enabled again.
            if (m_refreshPending)
                RefreshList();
            Q_EMIT runFinished();
        }, Qt::QueuedConnection);
    };
    m_runner.SetCallbacks(std::move(callbacks));
}

SequencePanel::~SequencePanel() { Shutdown(); }

void SequencePanel::Shutdown()
{
    // The destructor calls this, so the runner thread, whose callbacks capture this, has ended
    // before the members are destroyed.
    m_runner.StopAndJoin(&ReplyPump::Pump);
}

QString SequencePanel::CellText(int row, int column) const
{
    const QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void SequencePanel::SetCellText(int row, int column, const QString& text)
{
    // Rows outside the table are ignored; a missing item is created, since rows added by
    // setRowCount start without items.
    if (row < 0 || row >= m_table->rowCount())
        return;
    if (QTableWidgetItem* item = m_table->item(row, column))
        item->setText(text);
    else
        m_table->setItem(row, column, new QTableWidgetItem(text));
}

void SequencePanel::SelectRow(int row)
{
    // An out-of-range row clears the selection, which is what RemoveSelected gets when it removes
    // row 0 and asks for row -1.
    if (row < 0 || row >= m_table->rowCount()) {
        m_table->clearSelection();
        m_table->setCurrentItem(nullptr);
        return;
    }
    m_table->selectRow(row);
    m_table->scrollToItem(m_table->item(row, ItemColumn));
}

void SequencePanel::RefreshList()
{
    if (m_runner.Running()) {
        m_refreshPending = true; // would wipe the responses of the run
        return;
    }
    m_refreshPending = false;
    // Dropping to zero rows first discards every old item, so no response from an earlier run
    // survives.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_steps->size()));
    for (int i = 0; i < int(m_steps->size()); ++i) {
        QString name, value;
        SequenceFile::SplitEntry(m_steps->at(i), &name, &value);
        // Item numbers are one-based: list index 0 shows as 1.
        SetCellText(i, ItemColumn, QString::number(i + 1));
        SetCellText(i, CommandColumn, name);
        SetCellText(i, ValueColumn, value);
        SetCellText(i, ResponseColumn, QString());
    }
}

void SequencePanel::RebuildSteps()
{
    // An entry that had no comma comes back as ",value", because SplitEntry gave it an empty name.
    m_steps->clear();
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_steps->append(CellText(row, CommandColumn) + QLatin1Char(',') + CellText(row, ValueColumn));
}

void SequencePanel::InsertWait()
{
    if (m_waitEdit->text().isEmpty())
        return;
    m_steps->append(QStringLiteral("Wait,") + m_waitEdit->text());
    RefreshList();
}

void SequencePanel::InsertDataToggle()
{
    // The toggle adds two entries, high then low, each with value 0.
    m_steps->append(QStringLiteral("Set Data 0 High,0"));
    m_steps->append(QStringLiteral("Set Data 0 Low,0"));
    RefreshList();
}

void SequencePanel::RemoveSelected()
{
    const int row = m_table->currentRow();
    // A current row can exist without being selected, as after SelectRow(-1), so both checks are
    // needed.
    if (row < 0 || !m_table->selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    m_table->removeRow(row);
    // Table rows and list indices coincide; the bound keeps removeAt inside the list.
    if (row < m_steps->size())
        m_steps->removeAt(row);
    // Items are renumbered after the removal, and then the row above is selected, or nothing when
    // row 0 went.
    for (int r = 0; r < m_table->rowCount(); ++r)
        SetCellText(r, ItemColumn, QString::number(r + 1));
    SelectRow(row - 1);
}

void SequencePanel::Move(int delta)
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    const int other = row + delta;
    if (other < 0 || other >= m_table->rowCount())
        return;
    // Only name and value swap, while Item numbers and responses stay with their positions.
    for (int column : {int(CommandColumn), int(ValueColumn)}) {
        const QString a = CellText(row, column);
        SetCellText(row, column, CellText(other, column));
        SetCellText(other, column, a);
    }
    SelectRow(other);
    // The list is rebuilt from the table, so the list's order follows the swap.
    RebuildSteps();
}

void SequencePanel::ClearList()
{
    // Both are emptied directly, so no RefreshList is needed.
    m_table->setRowCount(0);
    m_steps->clear();
}

void SequencePanel::Save()
{
    QString path = userNotifier().saveFileName(QStringLiteral("Save"), QStringLiteral("*.txt"), kFilter);
    if (path.isEmpty())
        return;
    // "seq" becomes "seq.txt", while "seq.dat" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QString error;
    if (!SequenceFile::Save(path, *m_steps, &error))
        userNotifier().message(QStringLiteral("The sequence could not be saved to %1.\n%2").arg(path, error),
                               NoticeIcon::Stop);
}

void SequencePanel::Load()
{
    const QString path = userNotifier().openFileName(QStringLiteral("Open"), QString(), kFilter);
    if (path.isEmpty())
        return;
    QStringList steps;
    QString error;
    if (!SequenceFile::Load(path, &steps, &error)) {
        userNotifier().message(QStringLiteral("The sequence could not be read from %1.\n%2").arg(path, error),
                               NoticeIcon::Stop);
        return;
    }
    *m_steps = steps;
    RefreshList();
}

void SequencePanel::SetEditingEnabled(bool enabled)
{
    for (QPushButton* b : m_editButtons)
        b->setEnabled(enabled);
}

void SequencePanel::Run()
{
    if (m_runner.Running())
        return;
    // The runner gets its own split copy, so later changes to m_steps do not reach a run in
    // progress.
    std::vector<SequenceRunner::Step> snapshot;
    for (const QString& entry : *m_steps) {
        SequenceRunner::Step step;
        SequenceFile::SplitEntry(entry, &step.name, &step.value);
        snapshot.push_back(step);
    }
    // The table shows the list the run works from.
    RefreshList();
    m_runButton->setEnabled(false);
    SetEditingEnabled(false);
    // The loop box is read once at start; later clicks reach the runner through the clicked
    // handler.
    m_runner.SetLoop(m_loopBox->isChecked());
    m_runner.Start(std::move(snapshot));
}

// Both forward straight to the runner, and its result goes back to the owning view.
bool SequencePanel::OnReply(std::uint32_t word) { return m_runner.OnReply(word); }

bool SequencePanel::OnLost() { return m_runner.OnLost(); }

} // namespace templatea
