#include "CMainFrame.h"

#include "AnswerTag.h"
#include "AppPaths.h"
#include "BrenlowViewClasses.h"
#include "CBatchCmdView.h"
#include "CBrenlowOffOnPower.h"
#include "CTamborDoc.h"
#include "ApplicationLook.h"
#include "CColorStatic.h"
#include "CCtrlMessageBar.h"
#include "CFileView.h"
#include "CFormView.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"
#include "CViewArea.h"
#include "CViewStack.h"
#include "CViewTree.h"
#include "DocTemplate.h"
#include "RecentFileList.h"
#include "UserNotifier.h"
#include "ViewResolver.h"
#include "WireLedger.h"
#include "WireWait.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {
constexpr std::uint32_t kOn = CColorStatic::kLightBlue;
constexpr std::uint32_t kOff = CColorStatic::kWhite;

// The generic "Single Command" view's port and ADC controls, by their object names: the frame
// shows the ADC ones for dongles of the 16-byte generation and hides them all for older ones.
void showChildren(QWidget* view, std::initializer_list<const char*> names, bool show)
{
    for (const char* name : names)
        if (auto* w = view->findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(show);
}

QAction* addCommand(QMenu* menu, const QString& text, QObject* receiver, std::function<void()> slot)
{
    QAction* action = menu->addAction(text);
    if (slot)
        QObject::connect(action, &QAction::triggered, receiver, std::move(slot));
    else
        action->setEnabled(false);
    return action;
}
} // namespace

CMainFrame::CMainFrame(CTamborApp* app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Tambor"));
    setAcceptDrops(true);
    // The stored look applies before the bars are made, as the bars take their colours from it.
    const int look = ApplicationLook::stored();
    ApplicationLook::apply(look);

    createMenus();
    createToolBar();
    m_panes.create(statusBar());
    createDocks();

    m_viewStack = new CViewStack;
    m_viewStack->setObjectName(QStringLiteral("ViewStack"));
    setCentralWidget(new CViewArea(m_viewStack, this));
    for (QAction* a : m_looks->actions())
        if (a->data().toInt() == look)
            a->setChecked(true);

    // The two context menus other panes pop up.
    m_editPopup = new QMenu(QStringLiteral("Edit"), this);
    m_editPopup->addAction(QStringLiteral("Cu&t\tCtrl+X"));
    m_editPopup->addAction(QStringLiteral("&Copy\tCtrl+C"));
    m_editPopup->addAction(QStringLiteral("&Paste\tCtrl+V"));
    m_explorerPopup = new QMenu(QStringLiteral("Explorer"), this);
    for (const char* text : {"&Open", "Open &With....", "&Compile", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Remove",
                             "&Properties..."})
        m_explorerPopup->addAction(QString::fromLatin1(text));
    // Attached as the frame always had it; no message is ever set, so it stays hidden.
    m_messageBar = new CCtrlMessageBar(this);
    m_messageBar->SetColors(0x525252, 0xEEEEEE);
    m_messageBar->SetCloseButton(true);
    m_messageBar->SetResizeAttachedWindow(true);
    m_messageBar->Attach(m_viewStack);
    // Wide enough for the batch view beside the device tree, where the screen allows it; a
    // remembered layout replaces this.
    QSize size(1280, 820);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

CMainFrame::~CMainFrame()
{
    // Views first, while the frame and the panes they may read are still whole.
    DestroyViews();
}

void CMainFrame::createMenus()
{
    DocTemplate* doc = m_app ? m_app->GetDocTemplate() : nullptr;
    CTamborApp* app = m_app;

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newAction = addCommand(file, QStringLiteral("&New\tCtrl+N"), this, doc ? std::function<void()>([doc] { doc->OnFileNew(); }) : nullptr);
    newAction->setShortcut(QKeySequence::New);
    QAction* openAction = addCommand(file, QStringLiteral("&Open...\tCtrl+O"), this, doc ? std::function<void()>([doc] { doc->OnFileOpen(); }) : nullptr);
    openAction->setShortcut(QKeySequence::Open);
    QAction* saveAction = addCommand(file, QStringLiteral("&Save\tCtrl+S"), this, doc ? std::function<void()>([doc] { doc->OnFileSave(); }) : nullptr);
    saveAction->setShortcut(QKeySequence::Save);
    addCommand(file, QStringLiteral("Save &As..."), this, doc ? std::function<void()>([doc] { doc->OnFileSaveAs(); }) : nullptr);
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("Recent Files"));
    if (doc) {
        connect(&doc->recentFiles(), &RecentFileList::changed, this, &CMainFrame::updateRecentFiles);
        updateRecentFiles();
    }
    file->addSeparator();
    QAction* exitAction = addCommand(file, QStringLiteral("E&xit"), this, [this] { close(); });
    exitAction->setObjectName(QStringLiteral("actionExit"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (const char* text : {"&Undo\tCtrl+Z", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"})
        addCommand(edit, QString::fromLatin1(text), this, nullptr);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* bars = view->addMenu(QStringLiteral("&Toolbars and Docking Windows"));
    bars->setObjectName(QStringLiteral("menuToolbarsAndDockingWindows"));
    QAction* statusAction = view->addAction(QStringLiteral("&Status Bar"));
    statusAction->setCheckable(true);
    statusAction->setChecked(true);
    connect(statusAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    QMenu* looks = view->addMenu(QStringLiteral("&Application Look"));
    m_looks = new QActionGroup(this);
    m_looks->setExclusive(true);
    int count = 0;
    const ApplicationLook::Entry* entries = ApplicationLook::entries(&count);
    for (int i = 0; i < count; ++i) {
        QAction* a = looks->addAction(QString::fromLatin1(entries[i].text));
        a->setCheckable(true);
        a->setData(entries[i].id);
        m_looks->addAction(a);
    }
    connect(m_looks, &QActionGroup::triggered, this, [this](QAction* a) { SetApplicationLook(a->data().toInt()); });
    // Kept for the users who know it; it has never done anything.
    view->addAction(QStringLiteral("&Part Name Display"));

    QMenu* config = menuBar()->addMenu(QStringLiteral("&Configuration"));
    addCommand(config, QStringLiteral("Settings ..."), this, app ? std::function<void()>([app] { app->OnSettings(); }) : nullptr);

    QMenu* dongle = menuBar()->addMenu(QStringLiteral("&USB to SPI Dongle"));
    addCommand(dongle, QStringLiteral("Get Firmware Version"), this, app ? std::function<void()>([app] { app->OnGetFirmwareVersion(); }) : nullptr);
    addCommand(dongle, QStringLiteral("Update Firmware ..."), this, app ? std::function<void()>([app] { app->UpdateFirmware(); }) : nullptr);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("&Tambor Help"), this, app ? std::function<void()>([app] { app->OnHelp(); }) : nullptr);
    help->addSeparator();
    addCommand(help, QStringLiteral("&About Tambor..."), this, app ? std::function<void()>([app] { app->OnAppAbout(); }) : nullptr);
}

void CMainFrame::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("StandardToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    DocTemplate* doc = m_app ? m_app->GetDocTemplate() : nullptr;
    auto add = [&](QStyle::StandardPixmap icon, const QString& tip, std::function<void()> slot) {
        QAction* a = m_toolBar->addAction(style()->standardIcon(icon), tip);
        if (slot)
            connect(a, &QAction::triggered, this, std::move(slot));
        else
            a->setEnabled(false);
    };
    add(QStyle::SP_FileIcon, QStringLiteral("New"), doc ? std::function<void()>([doc] { doc->OnFileNew(); }) : nullptr);
    add(QStyle::SP_DialogOpenButton, QStringLiteral("Open"), doc ? std::function<void()>([doc] { doc->OnFileOpen(); }) : nullptr);
    add(QStyle::SP_DialogSaveButton, QStringLiteral("Save"), doc ? std::function<void()>([doc] { doc->OnFileSave(); }) : nullptr);
    m_toolBar->addSeparator();
    add(QStyle::SP_DialogDiscardButton, QStringLiteral("Cut"), nullptr);
    add(QStyle::SP_FileDialogContentsView, QStringLiteral("Copy"), nullptr);
    add(QStyle::SP_FileDialogDetailedView, QStringLiteral("Paste"), nullptr);
    m_toolBar->addSeparator();
    add(QStyle::SP_ComputerIcon, QStringLiteral("Print"), nullptr);
    CTamborApp* app = m_app;
    add(QStyle::SP_MessageBoxInformation, QStringLiteral("About"), app ? std::function<void()>([app] { app->OnAppAbout(); }) : nullptr);
}

void CMainFrame::createDocks()
{
    m_wordBar = new CSpiWordBar(this);
    m_wordDock = new QDockWidget(QStringLiteral("SPI Words"), this);
    m_wordDock->setObjectName(QStringLiteral("SpiWordsPane"));
    m_wordDock->setAllowedAreas(Qt::TopDockWidgetArea);
    m_wordDock->setWidget(m_wordBar);
    addDockWidget(Qt::TopDockWidgetArea, m_wordDock);
    connect(m_wordBar, &CSpiWordBar::portCommand, this,
            [this](int id) { if (m_app) m_app->SetSpiPort(id == CSpiWordBar::kIdSpi1 ? 1 : 0); });

    m_fileView = new CFileView(this);
    // Wide enough for the group names whatever the view beside it asks for.
    m_fileView->setMinimumWidth(180);
    m_treeDock = new QDockWidget(QStringLiteral("Device View"), this);
    m_treeDock->setObjectName(QStringLiteral("DeviceViewPane"));
    m_treeDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                            QDockWidget::DockWidgetFloatable);
    m_treeDock->setWidget(m_fileView);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
    // Only the built-in devices are in the tree yet: the pane starts wide enough for their
    // names; a longer plug-in name shows whole in a tool tip.
    resizeDocks({m_treeDock}, {m_fileView->WidthToShowAll()}, Qt::Horizontal);
    connect(m_fileView, &CFileView::groupClicked, this,
            [this](const QString& device, const QString& group) { ShowDeviceView(device, group); });

    if (auto* bars = menuBar()->findChild<QMenu*>(QStringLiteral("menuToolbarsAndDockingWindows"))) {
        bars->addAction(m_toolBar->toggleViewAction());
        bars->addAction(m_wordDock->toggleViewAction());
        bars->addAction(m_treeDock->toggleViewAction());
    }
}

void CMainFrame::updateRecentFiles()
{
    DocTemplate* doc = m_app ? m_app->GetDocTemplate() : nullptr;
    m_recentMenu->clear();
    const QStringList files = doc ? doc->recentFiles().files() : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [doc, path] { doc->OpenRecentFile(path); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void CMainFrame::SetApplicationLook(int id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplicationLook::apply(id);
    ApplicationLook::store(id);
    for (QAction* a : m_looks->actions())
        if (a->data().toInt() == id)
            a->setChecked(true);
    QApplication::restoreOverrideCursor();
}

void CMainFrame::SaveWindowState() const
{
    auto settings = AppPaths::settings();
    settings->setValue(QStringLiteral("Workspace/Geometry"), saveGeometry());
    settings->setValue(QStringLiteral("Workspace/State"), saveState());
}

void CMainFrame::RestoreWindowState()
{
    auto settings = AppPaths::settings();
    restoreGeometry(settings->value(QStringLiteral("Workspace/Geometry")).toByteArray());
    restoreState(settings->value(QStringLiteral("Workspace/State")).toByteArray());
}

// ---- Views ------------------------------------------------------------------------------

void CMainFrame::AddView(CFormView* view)
{
    if (view && m_viewStack->indexOf(view) < 0)
        m_viewStack->addWidget(view);
}

void CMainFrame::DestroyViews()
{
    // The batch log hears no more words or replies once the views go.
    if (m_app) {
        m_app->Writer().SetWordTap(nullptr);
        m_app->SetReplyTap(nullptr);
    }
    m_viewCache.clear();
    m_activeView = nullptr;
    while (m_viewStack->count() > 0) {
        QWidget* view = m_viewStack->widget(0);
        m_viewStack->removeWidget(view);
        delete view;
    }
}

void CMainFrame::SetActiveView(CFormView* view)
{
    AddView(view);
    m_activeView = view;
    m_viewStack->setCurrentWidget(view);
}

CFormView* CMainFrame::ShowDeviceView(const QString& device, const QString& group)
{
    m_otherChip = 0;
    m_wordBar->SetReceivedCaptions({});
    const PluginModule* plugin = m_app ? m_app->Plugins().module(device) : nullptr;
    const ViewResolver::Result r = ViewResolver::resolve(device, group, plugin, FirmwareRecord, m_wideReconnectDone != 0);
    if (r.force16) {
        if (m_app) {
            m_app->m_wordCode = 16;
            m_app->Writer().SetWordLength(16);
        }
        m_wordBar->SetWordLength(16);
    }
    if (r.otherChip)
        m_otherChip = 1;
    if (!r.viewClass)
        return nullptr;
    if (r.dorrinCaptions) {
        QStringList captions;
        for (int i = 0; i < CSpiWordBar::kBits; ++i)
            captions << ViewResolver::dorrinCaption(i);
        m_wordBar->SetReceivedCaptions(captions);
    }
    if (r.reconnectWide && m_app) {
        m_app->DisconnectDongle();
        m_app->ConnectDongle(true);
        m_wideReconnectDone = 1;
    }

    if (m_activeView && m_activeView->IsKindOf(r.viewClass)) {
        // Same register group under the other built-in device: keep the view, relabel it.
        if (auto* offOn = qobject_cast<CBrenlowOffOnPower*>(m_activeView.data()))
            offOn->UpdateChipLabels();
        return m_activeView;
    }

    const QString key = device + group;
    CFormView* view = m_viewCache.value(key, nullptr);
    if (!view) {
        view = CFormView::CreateFromClass(r.viewClass, m_viewStack);
        if (!view)
            return nullptr;
        CDocument* document = m_activeView ? m_activeView->GetDocument() : nullptr;
        if (!document && m_app)
            document = m_app->GetDocument();
        view->SetDocument(document);
        m_viewStack->addWidget(view);
        m_viewCache.insert(key, view);
        if (auto* batch = qobject_cast<CBatchCmdView*>(view); batch && m_app) {
            // The batch log takes each word as it goes out, on the sending thread, and each
            // reply as it comes in, on the reader thread, so its lines keep the order of the
            // wire (see BatchLogQueue).
            m_app->Writer().SetWordTap(batch->LogQueue());
            m_app->SetReplyTap(batch->LogQueue());
        }
        view->InitialUpdate();
    }
    SetActiveView(view);
    // A copy: a view that warns about old firmware opens a box, and a version reply may come
    // in meanwhile.
    const std::array<std::uint8_t, 5> record = FirmwareRecord;
    SendMessageData(view, WM_SPI_DATA, 0, record.data(), record.size());
    return view;
}

// ---- Messages ---------------------------------------------------------------------------

bool CMainFrame::event(QEvent* e)
{
    if (DispatchWindowMessage(this, e))
        return true;
    return QMainWindow::event(e);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SPI_WORD_SENT:
        return OnSpiWordSent(wParam, lParam);
    case WM_SPI_DATA:
        return OnSpiData(wParam, lParam);
    case WM_SET_WORD_FORMAT:
        if (m_app) {
            m_app->SetWordLength(int(wParam & 0xFF));
            m_app->Writer().SetSpiType(std::uint32_t(lParam));
        }
        return 0;
    case WM_SET_START_PULSE_WIDTH:
        if (m_app)
            m_app->Writer().SetStartPulseWidth(std::uint8_t(wParam & 0xFF));
        return 0;
    case WM_SELECT_SPI_PORT:
        if (m_app)
            m_app->SetSpiPort(wParam == 1 ? 1 : 0);
        return 0;
    default:
        return 0;
    }
}

static_assert(PendingWordDisplay::kLamps == CSpiWordBar::kBits, "a pending lamp for every lamp of the bar");

void CMainFrame::showWord(PendingWordDisplay::Row row, const std::uint8_t* bits, int count)
{
    // A hidden word bar gets no lamps; the texts still follow.
    const int lamps = m_wordDock->isVisible() ? std::min(count, CSpiWordBar::kBits) : 0;
    m_pendingWords.Take(row, bits, count, lamps);
    m_wordRefresh.Schedule();
}

void CMainFrame::drawPendingWords()
{
    using Row = PendingWordDisplay::Row;
    for (const Row row : {Row::Sent, Row::Received}) {
        for (int i = 0; i < CSpiWordBar::kBits; ++i) {
            const int bit = m_pendingWords.Lamp(row, i);
            if (bit < 0)
                continue;
            CColorStatic* cell = row == Row::Sent ? m_wordBar->sentCell(i) : m_wordBar->receivedCell(i);
            const std::uint32_t colour = bit ? kOn : kOff;
            if (cell->BkColor() != colour)
                cell->SetBkColor(colour);
        }
        if (m_pendingWords.HasText(row)) {
            m_text.clear();
            m_text += row == Row::Sent ? QLatin1String("Word Sent: 0x") : QLatin1String("Word Rcvd: 0x");
            ReplyDecoder::appendHex(m_text, m_pendingWords.Bits(row), m_pendingWords.Length(row));
            m_panes.setText(row == Row::Sent ? StatusPanes::kWordSent : StatusPanes::kWordReceived, m_text);
        }
    }
    m_pendingWords.Clear();
}

void CMainFrame::forwardToViews(UINT message, WPARAM wParam, LPARAM lParam, bool toActive)
{
    CFormView* active = m_activeView;
    if (!active)
        return;
    if (toActive)
        SendMessage(active, message, wParam, lParam);
    for (const QString& key : {keySingleCommand(), keyBatchCommands()}) {
        CFormView* view = m_viewCache.value(key, nullptr);
        if (view && (view != active || !toActive))
            SendMessage(view, message, wParam, lParam);
    }
}

LRESULT CMainFrame::OnSpiWordSent(WPARAM wParam, LPARAM lParam)
{
    const auto* bits = reinterpret_cast<const std::uint8_t*>(lParam);
    if (!bits)
        return 0;
    const int n = std::min<int>(int(wParam), ReplyDecoder::kMaxReplyBits);
    showWord(PendingWordDisplay::Sent, bits, n);
    forwardToViews(WM_SPI_WORD_SENT, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    int count = CDongleReader::ByteCountOf(wParam);
    if (m_app) {
        // A reply of an earlier connection (still queued when the dongle was reconnected)
        // must not be read with the new connection's layout.
        if (CDongleReader::ConnectionOf(wParam) != m_app->Reader().Connection())
            return 0;
    }
    const bool newProtocol = m_app && m_app->NewProtocol();
    // The reader found out, as the reply arrived, whose word it answers: the word's number on
    // the wire, by which its sender is found, and the word's length, which a later word may
    // already have changed. The length comes with the tag, so it holds also when the answer was
    // forgotten because the frame fell behind. The current word code serves a reply that
    // answers no word.
    OwedWords* owed = m_app ? &m_app->Writer().Owed() : nullptr;
    const std::uint32_t tag = AnswerTag::OfWParam(wParam);
    // The status packet of the transport's own probe of the dongle's reply queue: nobody asked
    // for it.
    if (tag == AnswerTag::Probe())
        return 0;
    const std::optional<OwedWords::Answer> answer = owed ? owed->Collect(tag) : std::nullopt;
    int wordCode = m_app ? m_app->m_wordCode.load() : 0;
    if (const std::uint32_t length = AnswerTag::LengthOf(tag); length != 0)
        wordCode = int(length);
    // One array per reply: a view that opens a box in its handler lets the next reply in, and
    // that one must not overwrite the bits this one is still handing out.
    ReplyDecoder::Reply reply;
    ReplyDecoder::decode(bytes, count, newProtocol, wordCode, &reply);
    using Kind = ReplyDecoder::Kind;
    const std::uint64_t number = answer ? answer->number : 0;
    const bool hostWord = answer && answer->hostWord;
    if (reply.kind == Kind::Empty)
        return 0;
    if (reply.kind == Kind::Version) {
        OnVersionReply(reply);
        return 0;
    }
    // Every earlier word whose reply has not come lost it, and so did the words the reader
    // settled as lost; a reply that came without all its data is lost to its sender too (its
    // bits are partly missing) though it is still shown.
    WireLedger::Dispatch dispatch(number, reply.complete, answer ? answer->settled : 0);
    switch (reply.kind) {
    case Kind::Status:
        if (m_activeView)
            SendMessage(m_activeView, WM_SPI_DATA, WPARAM(reply.byte1) << 16, lParam);
        return 0;
    case Kind::Ignored:
    case Kind::OutputsOnly:
        return 0;
    default:
        break;
    }
    if (!m_activeView) {
        // Nothing is shown, yet a sender may wait for it.
        dispatch.Finish(reply.bits.data(), std::size_t(reply.length));
        return 0;
    }
    const int length = reply.length;
    showWord(PendingWordDisplay::Received, reply.bits.data(), length);
    // Views are told the clamped length: the bit array holds every element they may copy. The
    // reply to a word the host sent itself (a batch run, a continuous send) is no read of the
    // device view shown: only the generic views hear of it. A view paints only the replies to
    // its own words; one to a word of a sender whose view is not shown reaches that sender last.
    // A reply whose word cannot be proven (the late reply of a word given up, or one that
    // matches no word owed) is nobody's: the generic views show it, no device view paints it.
    const bool proven = !owed || number != 0;
    forwardToViews(WM_SPI_DATA, WPARAM(length), reinterpret_cast<LPARAM>(reply.bits.data()), !hostWord && proven);
    dispatch.Finish(reply.bits.data(), std::size_t(length));
    return 0;
}

void CMainFrame::OnVersionReply(const ReplyDecoder::Reply& reply)
{
    const bool askedByUser = m_app ? m_app->OnVersionReply(reply.major) : false;
    CFormView* single = m_viewCache.value(keySingleCommand(), nullptr);
    const bool newGeneration = reply.major >= 5;
    if (single) {
        const std::initializer_list<const char*> adc{"readAdc", "readAdcContinuously", "adcValue", "adcChannel",
                                                     "adcChannelLabel"};
        if (newGeneration) {
            // The port choice lives on the word bar; the view's own port radios stay hidden.
            m_wordBar->ShowPortButtons(true);
            if (AppPaths::markerExists(u"C:\\TamborShowAdc.txt"))
                showChildren(single, adc, true);
        } else {
            showChildren(single, {"spi0", "spi1"}, false);
            showChildren(single, adc, false);
            m_wordBar->ShowPortButtons(false);
        }
    }
    FirmwareRecord = {0x80, reply.byte0, reply.major, reply.minor, reply.patch};
    const QString text = QStringLiteral("SPI Dongle Firmware Ver: %1.%2.%3").arg(reply.major).arg(reply.minor).arg(reply.patch);
    m_panes.setText(StatusPanes::kFirmware, text);
    if (askedByUser)
        userNotifier().messageBox(text, NoticeIcon::None, NoticeButtons::Ok, UserNotifier::defaultCaption());
}

// ---- Dongle arrival and removal ---------------------------------------------------------

void CMainFrame::OnDeviceChange(DeviceChangeFilter::Event event, const QString& name)
{
    if (!m_app)
        return;
    const auto action = DeviceChangeFilter::decide(event, name, m_app->Reader().DeviceId());
    switch (action) {
    case DeviceChangeFilter::Action::Ignore:
        return;
    case DeviceChangeFilter::Action::Connect:
        m_app->ConnectDongle(false);
        return;
    case DeviceChangeFilter::Action::Disconnect:
        m_app->DisconnectDongle();
        m_wideReconnectDone = 0;
        // A different dongle may come next: its views must not be told this one's version.
        FirmwareRecord = {};
        userNotifier().timedNotice(QStringLiteral("The SPI dongle was disconnected"), UserNotifier::defaultCaption(), 1500);
        return;
    }
}

// ---- Closing and dropping -----------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // A download holds the user's clicks back, File > Exit with them, but not this: the
    // window's close button, SIGTERM, SIGINT and the end of the session (which closes the
    // windows) come here also while a download runs. The unsaved-changes question comes first.
    bool accept = true;
    Q_EMIT closeRequested(&accept);
    if (!accept) {
        e->ignore();
        return;
    }
    // The download stops between two frames and the program ends once it has let go.
    WireWait::StopHeldRun();
    SaveWindowState();
    e->accept();
    Q_EMIT closed();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    // One document at a time: the first dropped file is opened.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            e->acceptProposedAction();
            Q_EMIT fileDropped(url.toLocalFile());
            return;
        }
    }
}
