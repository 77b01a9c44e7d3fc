/*
 * Builds the microcode download panel. It has one row per download field in the form spec, with a
 * checkbox, label, path field and browse button. It also has the status list, the action buttons,
 * the start-pulse combo and the RESETB and DRVEN pin buttons. Download list files save and load
 * all field texts together, and each save or load remembers its folder for later dialogs.
 * RunDownload runs a MicrocodeDownloader with *this passed in. The small members in the Download
 * section wrap the view's frame sending, its reply counters, the held-run stop flag and the status
 * list. Download All and Reset, Download and Enable hold a BusyScope and a WireWait::HeldRun for
 * their whole run.
 */
#include "CDownloadPanel.h"

#include "CMicrocodeBaseView.h"
#include "DownloadListFile.h"
#include "DownloadPlan.h"
#include "MicrocodeModule.h"
#include "StartPulseWidth.h"
#include "UserNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace microcode;

namespace {
const QString kFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

QString idName(int id)
{
    return QString::number(id);
}
} // namespace

CDownloadPanel::CDownloadPanel(const MicrocodeBuild& build, CMicrocodeBaseView* view)
    : CMicrocodeViewPanel(view), m_build(build), m_spec(build.microCodeForm)
{
    auto* outer = new QHBoxLayout(this);

    auto* filesColumn = new QVBoxLayout;
    auto* grid = new QGridLayout;
    // The row index equals the field's index in m_fields and m_checks, and Browse receives it.
    for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
        const DownloadFieldSpec& f = m_spec.fields[i];
        const int row = int(i);
        auto* label = new QLabel(f.label, this);
        auto* field = new QLineEdit(this);
        field->setObjectName(idName(f.fieldId));
        // Room for a path of some length; no wider, so that the buttons beside the fields fit
        // a window 1024 pixels wide.
        field->setMinimumWidth(260);
        label->setBuddy(field);
        auto* browse = new QToolButton(this);
        browse->setText(QStringLiteral("..."));
        // The browse button is named after its field, for example "1001.browse".
        browse->setObjectName(idName(f.fieldId) + QStringLiteral(".browse"));
        auto* check = new QCheckBox(this);
        check->setObjectName(idName(f.checkId));
        // OnInitialUpdate checks hidden boxes too, so their items stay included in downloads
        // without the user seeing them.
        check->setVisible(f.checkVisible);
        // A hidden box keeps its place, so the rows stay aligned.
        QSizePolicy keep = check->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        check->setSizePolicy(keep);
        grid->addWidget(check, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2);
        grid->addWidget(browse, row, 3);
        m_fields.push_back(field);
        m_checks.push_back(check);
        // The row is captured by value, so each browse button keeps its own field.
        connect(browse, &QToolButton::clicked, this, [this, row] { Browse(row); });
    }
    filesColumn->addLayout(grid);

    auto* note = new QGroupBox(QStringLiteral("NOTE:"), this);
    auto* noteLayout = new QVBoxLayout(note);
    auto* noteText = new QLabel(
        QStringLiteral("Uncheck the check boxes next to the RAM or register images that you do not want to download."), note);
    noteText->setWordWrap(true);
    noteLayout->addWidget(noteText);
    filesColumn->addWidget(note);
    filesColumn->addWidget(new QLabel(QStringLiteral("NOTE: The data ram images are done together as one download."), this));

    filesColumn->addWidget(new QLabel(QStringLiteral("Download Status"), this));
    m_statusList = new QListWidget(this);
    m_statusList->setObjectName(idName(m_spec.statusListId));
    m_statusList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_statusList->setMinimumHeight(120);
    filesColumn->addWidget(m_statusList, 1);
    m_statusLines = std::make_unique<CoalescedList>(m_statusList, true);
    outer->addLayout(filesColumn, 1);

    auto* actions = new QVBoxLayout;
    // Every button made here, including the pin buttons, goes into m_buttons so that EnableActions
    // covers it.
    const auto button = [&](int id, const QString& caption, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(idName(id));
        m_buttons.push_back(b);
        return b;
    };
    QPushButton* downloadAll = button(m_spec.downloadAllId, QStringLiteral("Download All"), this);
    downloadAll->setToolTip(QStringLiteral("Click to download microcode and register values"));
    QPushButton* save = button(m_spec.saveId, QStringLiteral("Save Filenames"), this);
    QPushButton* load = button(m_spec.loadId, QStringLiteral("Load Filenames"), this);
    QPushButton* flash = button(m_spec.enableFlashId, m_spec.enableFlashCaption, this);
    QPushButton* resetDownloadEnable = button(m_spec.resetDownloadEnableId, QStringLiteral("Reset, Download and Enable"), this);
    for (QPushButton* b : {downloadAll, save, load, flash, resetDownloadEnable})
        actions->addWidget(b);

    actions->addWidget(new QLabel(QStringLiteral("Start Pulse Width (ms)"), this));
    m_startPulseCombo = new QComboBox(this);
    m_startPulseCombo->setObjectName(idName(m_spec.startPulseId));
    m_startPulseCombo->setEditable(true);
    // Typed text is only text: a code goes out for a choice from the list. The combo picks
    // the item that typed text names when the edit field is finished (Enter or leaving it)
    // and reports it like a choice; the flag marks that report, set before the combo's own
    // handler runs and cleared after it.
    m_startPulseCombo->setInsertPolicy(QComboBox::NoInsert);
    auto* startPulseEdit = new QLineEdit(m_startPulseCombo);
    connect(startPulseEdit, &QLineEdit::editingFinished, this, [this] { m_startPulseTyped = true; });
    // The first editingFinished connection is made before setLineEdit, and the second one after
    // it.
    m_startPulseCombo->setLineEdit(startPulseEdit);
    connect(startPulseEdit, &QLineEdit::editingFinished, this, [this] { m_startPulseTyped = false; });
    m_startPulseCombo->addItems(m_spec.startPulseItems);
    actions->addWidget(m_startPulseCombo);

    const auto pinRow = [&](const QString& pin, int highId, int lowId, void (CDownloadPanel::*high)(),
                            void (CDownloadPanel::*low)()) {
        auto* box = new QGroupBox(pin, this);
        auto* row = new QHBoxLayout(box);
        QPushButton* h = button(highId, QStringLiteral("High"), box);
        QPushButton* l = button(lowId, QStringLiteral("Low"), box);
        row->addWidget(h);
        row->addWidget(l);
        connect(h, &QPushButton::clicked, this, high);
        connect(l, &QPushButton::clicked, this, low);
        actions->addWidget(box);
    };
    pinRow(QStringLiteral("RESETB"), m_spec.resetbHighId, m_spec.resetbLowId, &CDownloadPanel::OnResetbHigh,
           &CDownloadPanel::OnResetbLow);
    pinRow(QStringLiteral("DRVEN"), m_spec.drvenHighId, m_spec.drvenLowId, &CDownloadPanel::OnDrvenHigh,
           &CDownloadPanel::OnDrvenLow);
    actions->addStretch(1);
    outer->addLayout(actions);

    // The lambda throws away the DownloadResult that DownloadAll returns.
    connect(downloadAll, &QPushButton::clicked, this, [this] { DownloadAll(); });
    connect(save, &QPushButton::clicked, this, &CDownloadPanel::SaveDownloadList);
    connect(load, &QPushButton::clicked, this, &CDownloadPanel::OnLoadFilenames);
    connect(flash, &QPushButton::clicked, this, &CDownloadPanel::EnableFlashAllChannels);
    connect(resetDownloadEnable, &QPushButton::clicked, this, &CDownloadPanel::ResetDownloadEnable);
    // activated fires on a choice from the list and also on the pick that follows finished typing.
    // OnStartPulseWidth tells the two apart with m_startPulseTyped.
    connect(m_startPulseCombo, &QComboBox::activated, this, &CDownloadPanel::OnStartPulseWidth);
}

void CDownloadPanel::OnInitialUpdate()
{
    // Every box starts checked, whether visible or not.
    for (QCheckBox* check : m_checks)
        check->setChecked(true);
    m_startPulseCombo->setCurrentIndex(0);
}

void CDownloadPanel::EnableActions(bool enabled)
{
    for (QPushButton* b : m_buttons)
        b->setEnabled(enabled);
    // The combo is not one of the buttons, so it is switched separately.
    m_startPulseCombo->setEnabled(enabled);
}

// ---- Fields and the list file -----------------------------------------------------------------

QStringList CDownloadPanel::FieldTexts() const
{
    // The texts come out in spec field order, the order that the list file and DownloadPlan::Items
    // receive.
    QStringList texts;
    for (const QLineEdit* field : m_fields)
        texts << field->text();
    return texts;
}

void CDownloadPanel::SetFieldTexts(const QStringList& texts)
{
    // QStringList::value gives an empty string past the end, so a shorter list clears the
    // remaining fields.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(texts.value(int(i)));
}

QStringList CDownloadPanel::StatusLines() const
{
    return m_statusLines->Lines();
}

QString CDownloadPanel::StartDirectory() const
{
    // The home folder is used until a list has been saved or loaded.
    return m_lastDirectory.isEmpty() ? QDir::homePath() : m_lastDirectory;
}

QString CDownloadPanel::SuggestedListPath() const
{
    // The default name is given from the root of a drive; here it is offered in the folder
    // used last.
    QString name = m_build.defaultListName;
    // Leading slashes and backslashes are stripped so that the name joins the folder. For example,
    // "\lists\a.txt" becomes "lists\a.txt" inside the start folder.
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return QDir(StartDirectory()).filePath(name);
}

void CDownloadPanel::SaveDownloadList()
{
    if (Busy())
        return;
    QString path = userNotifier().saveFileName(QStringLiteral("Save As"), SuggestedListPath(), kFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // ".txt" is added only when there is no suffix at all: "list" becomes "list.txt", while
    // "list.dat" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // The folder is remembered before the save runs, so it is kept even when the save fails.
    m_lastDirectory = QFileInfo(path).absolutePath();
    if (!DownloadListFile::Save(path, FieldTexts())) {
        userNotifier().message(QStringLiteral("The file could not be saved."));
        return;
    }
    userNotifier().message(QStringLiteral("The filenames were saved."), NoticeIcon::Information);
}

void CDownloadPanel::OnLoadFilenames()
{
    if (Busy())
        return;
    QString path = userNotifier().openFileName(QStringLiteral("Open"), SuggestedListPath(), kFilter);
    if (path.isEmpty())
        return;
    // ".txt" is tried only when the path as given does not exist, has no suffix, and the ".txt"
    // form does exist.
    if (!QFileInfo::exists(path) && QFileInfo(path).suffix().isEmpty() && QFileInfo::exists(path + QStringLiteral(".txt")))
        path += QStringLiteral(".txt");
    LoadDownloadList(path);
}

bool CDownloadPanel::LoadDownloadList(const QString& path)
{
    QStringList fields;
    // Load receives the field count. On either error, the fields and the remembered folder are
    // left untouched.
    switch (DownloadListFile::Load(path, int(m_fields.size()), &fields)) {
    case DownloadListFile::Status::Ok:
        break;
    case DownloadListFile::Status::Unopenable:
        userNotifier().message(QStringLiteral("The selected file could not be opened."));
        return false;
    case DownloadListFile::Status::NotText:
        userNotifier().message(QStringLiteral("The selected file is not a download list: it is not a text file. The "
                                              "file names were not changed."));
        return false;
    }
    SetFieldTexts(fields);
    m_lastDirectory = QFileInfo(path).absolutePath();
    return true;
}

void CDownloadPanel::Browse(int field)
{
    if (Busy() || field < 0 || field >= int(m_fields.size()))
        return;
    const QString current = m_fields[std::size_t(field)]->text();
    // The dialog opens at the field's current path if it has one. Browsing does not change
    // m_lastDirectory.
    const QString start = current.isEmpty() ? StartDirectory() : current;
    const QString path = userNotifier().openFileName(QStringLiteral("Open"), start, kFilter);
    if (!path.isEmpty())
        m_fields[std::size_t(field)]->setText(path);
}

LRESULT CDownloadPanel::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    // Only this message with a non-null lParam is handled, and lParam must point to a QString. The
    // result is always 0.
    if (message != WM_LOAD_COMMAND_FILE || !lParam)
        return 0;
    OnLoadCommandFile(*reinterpret_cast<const QString*>(lParam));
    return 0;
}

void CDownloadPanel::OnLoadCommandFile(const QString& path)
{
    // A command line that named the device without a list gives an empty path: nothing to load.
    if (!path.isEmpty())
        LoadDownloadList(path);
}

// ---- Download ---------------------------------------------------------------------------------

bool CDownloadPanel::Send(std::uint32_t value, int bits)
{
    return SendFrame(value, bits);
}

std::uint64_t CDownloadPanel::WrongReplies() const
{
    return View()->Replies().Mismatches();
}

std::uint64_t CDownloadPanel::MissingReplies() const
{
    return View()->Replies().Lost();
}

void CDownloadPanel::SettleReplies()
{
    // Stopped, nothing is waited for (WaitForReplies gives up at once what is owed).
    WaitForReplies();
}

bool CDownloadPanel::Stopped() const
{
    // This reflects the held-run stop flag shared through WireWait, not a state of this panel.
    return WireWait::HeldRunStopped();
}

void CDownloadPanel::AddStatusLine(const QString& text)
{
    // The download goes on meanwhile: the list catches up once per screen refresh.
    m_statusLines->Append(text);
}

DownloadResult CDownloadPanel::DownloadAll()
{
    // While busy, the caller gets a default-constructed result.
    if (Busy())
        return {};
    BusyScope busy(this);
    WireWait::HeldRun held;
    return RunDownload(false);
}

DownloadResult CDownloadPanel::RunDownload(bool quiet)
{
    // The SPI error flag is cleared before the run and set from the result after it.
    View()->Replies().SetSpiError(false);
    m_statusLines->Clear();
    // This vector runs parallel to the fields, hidden boxes included.
    std::vector<bool> checked;
    for (const QCheckBox* check : m_checks)
        checked.push_back(check->isChecked());
    const std::vector<DownloadItem> items =
        DownloadPlan::Items(m_build, FieldTexts(), checked, m_build.VariantPresent());
    MicrocodeDownloader downloader(m_build, *this);
    m_lastResult = downloader.Run(items);
    // The whole status before the closing message.
    m_statusLines->Flush();
    View()->Replies().SetSpiError(m_lastResult.spiError);
    // Stopped, the program is closing: the status list says so, and nobody waits for a box.
    if (m_lastResult.stopped)
        return m_lastResult;
    // quiet hides only the success message. ResetDownloadEnable passes true, so a successful run
    // there shows no box, but a failed one still does.
    if (!quiet || !m_lastResult.Succeeded())
        userNotifier().message(m_lastResult.finalText,
                               m_lastResult.Succeeded() ? NoticeIcon::Information : NoticeIcon::Exclamation);
    return m_lastResult;
}

void CDownloadPanel::EnableFlashAllChannels()
{
    // The frames' send results are not checked.
    for (const Frame& f : DownloadPlan::EnableFlash(m_build))
        Send(f.value, f.bits);
}

void CDownloadPanel::Pause(int ms)
{
    // Once stopped, pauses return at once, so the remaining steps run without waiting.
    if (Stopped())
        return;
    // When set, m_pause does the waiting instead of a local event loop.
    if (m_pause) {
        m_pause(ms);
        return;
    }
    QEventLoop loop;
    RunWithoutInput(loop, ms);
}

void CDownloadPanel::ResetDownloadEnable()
{
    if (Busy())
        return;
    BusyScope busy(this);
    WireWait::HeldRun held;
    // The program's end stops it between any two steps: nothing goes to the chip after that.
    SetOutput(kResetb, false);
    Pause(kResetPauseMs);
    if (Stopped())
        return;
    SetOutput(kResetb, true);
    Pause(kResetPauseMs);
    if (Stopped())
        return;
    SetOutput(kDrven, true);
    const DownloadResult result = RunDownload(true);
    Pause(kResetPauseMs);
    // A chip that did not get its whole program is not started.
    if (result.Succeeded() && !Stopped())
        EnableFlashAllChannels();
}

// ---- Pins and the start pulse -----------------------------------------------------------------

void CDownloadPanel::SetOutput(std::uint32_t bit, bool high)
{
    // m_outputs holds every pin level. The mask passed along names only the changed bit. For
    // example, with m_outputs at 0b11, SetOutput(0b01, false) sends 0b10 with mask 0b01.
    if (high)
        m_outputs |= bit;
    else
        m_outputs &= ~bit;
    Module().SetDigitalOutputs(m_outputs, bit);
}

void CDownloadPanel::OnStartPulseWidth(int index)
{
    // Picks that come from finished typing are ignored, and so is an index outside the list.
    if (index < 0 || index >= m_startPulseCombo->count() || m_startPulseTyped)
        return;
    // The code comes from the item's text through the spec's table, with the index passed as well.
    const int code = StartPulseWidth::Code(m_spec.startPulseByText, m_startPulseCombo->itemText(index), index);
    // Nothing is sent when the view has no host window.
    if (QWidget* host = View()->HostWindow())
        SendMessage(host, WM_SET_START_PULSE_WIDTH, WPARAM(code), 0);
}
