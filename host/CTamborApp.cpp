#include "CTamborApp.h"

#include "AppPaths.h"
#include "CAboutDlg.h"
#include "CConfigurationSheet.h"
#include "CFileView.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborCommandLineInfo.h"
#include "CTamborDoc.h"
#include "CViewTree.h"
#include "DeviceNotifier.h"
#include "DocTemplate.h"
#include "HostServicesBrenlowHost.h"
#include "ReplyDecoder.h"
#include "ReplyPump.h"
#include "RecentFileList.h"
#include "ShellOpener.h"
#include "UserNotifier.h"
#include "WireLedger.h"
#include "WireWait.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

namespace {
std::atomic<CTamborApp*> g_app{nullptr};

const QString kSendFailed = QStringLiteral(
    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.");
// The frame of each device in the daisy chains the program drives.
constexpr int kChainedFrameBits = 24;

// The callbacks handed to plug-ins: plain functions that reach the application object.
bool SendWordCallback(const BitVector* bits, WordCode code)
{
    HostServices* host = HostServices::instance();
    if (!host || !bits)
        return false;
    return host->SendSpiWord(*bits, code);
}

void SetDigitalOutputsCallback(std::uint32_t values, std::uint32_t mask)
{
    if (HostServices* host = HostServices::instance())
        host->SetDigitalOutputs(values, mask);
}

void SendDataWordCommandCallback(std::uint8_t kind, std::uint32_t value)
{
    if (HostServices* host = HostServices::instance())
        host->SendDataWordCommand(kind, value);
}
} // namespace

CTamborApp* theApp()
{
    return g_app.load();
}

CTamborApp::CTamborApp(QObject* parent) : QObject(parent)
{
    m_reader.SetProductId(DeviceName::DongleProductId);
    m_writer.SetProductId(DeviceName::DongleProductId);
    // Each reply is marked with the newest word written when it arrived, and its word is found
    // on the reader thread, so that a sender waiting for the wire goes on as soon as it is in.
    m_reader.SetWrittenWords(&m_writer.Owed());
    // Bounds are judged by what the reader has taken in, not by the wall's clock.
    m_writer.Owed().SetCaughtUp([this] { return m_reader.CaughtUp(); });
    m_reader.SetReplyRouter([this](const std::uint8_t* bytes, int count, std::uint64_t mark) -> std::uint32_t {
        const bool newProtocol = NewProtocol();
        const auto kindOf = [&](std::optional<std::uint32_t> owedLength) {
            const int wordCode = int(owedLength.value_or(m_wordCode.load()));
            switch (ReplyDecoder::KindOf(bytes, count, newProtocol, wordCode)) {
            case ReplyDecoder::Kind::SpiReply:
                return OwedWords::Reply::Word;
            case ReplyDecoder::Kind::Status:
                return OwedWords::Reply::Status;
            case ReplyDecoder::Kind::Version:
            case ReplyDecoder::Kind::Ignored:
                return OwedWords::Reply::Version;
            case ReplyDecoder::Kind::OutputsOnly:
                return OwedWords::Reply::Echo;
            case ReplyDecoder::Kind::Empty:
                break;
            }
            return OwedWords::Reply::None;
        };
        // A status packet names the command it answers.
        const std::uint8_t code = count > 1 ? bytes[1] : 0;
        std::uint64_t number = 0;
        const std::uint32_t tag = m_writer.Owed().Route(
            kindOf, std::uint32_t(ReplyDecoder::EchoedLength(bytes, count, newProtocol)), mark, code, &number);
        if (tag != 0 && m_replyTapping.load(std::memory_order_relaxed)) {
            std::lock_guard lock(m_replyTapLock);
            if (m_replyTap && m_replyTap->WantsReplies()) {
                // Unpacked as the frame will: at the length of the word it answers.
                ReplyDecoder::Reply reply;
                const std::uint32_t length = AnswerTag::LengthOf(tag);
                ReplyDecoder::decode(bytes, count, newProtocol, length != 0 ? int(length) : int(m_wordCode.load()), &reply);
                if (reply.kind == ReplyDecoder::Kind::SpiReply)
                    m_replyTap->Replied(number, mark, reply.bits.data(), reply.length);
            }
        }
        return tag;
    });
    // A word whose sender stopped waiting for it: the wire drains before anything else goes out.
    WireLedger::Instance().SetGiveUpHandler([this](WireLedger::Number number) { m_writer.Owed().GiveUp(number); });
    // A word of the interface thread that waited in the transport and was not written: its
    // sender hears it on the interface thread, and a failed write is reported as any other.
    m_writer.SetQueuedWordLost([this](const WireLedger::Claim& claim, bool failed) {
        QMetaObject::invokeMethod(
            this,
            [this, claim, failed] {
                WireLedger::Instance().Failed(claim);
                if (failed && !m_exited)
                    reportSendFailure();
            },
            Qt::QueuedConnection);
    });
    // A run that keeps its words in time waits for the wire with the event loop running.
    m_writer.SetInterfaceWait([] { ReplyPump::Pump(); });
    m_versionTimer.setSingleShot(true);
    m_versionTimer.setInterval(3000);
    connect(&m_versionTimer, &QTimer::timeout, this, &CTamborApp::OnVersionTimeout);
    g_app.store(this);
    HostServices::setInstance(this);
}

CTamborApp::~CTamborApp()
{
    ExitInstance();
    WireLedger::Instance().SetGiveUpHandler(nullptr);
    m_reader.SetWrittenWords(nullptr);
    m_writer.Owed().SetCaughtUp(nullptr);
    if (HostServices::instance() == this)
        HostServices::setInstance(nullptr);
    CTamborApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

void CTamborApp::SetReplyTap(std::shared_ptr<ReplyTap> tap)
{
    std::lock_guard lock(m_replyTapLock);
    m_replyTap = std::move(tap);
    m_replyTapping = bool(m_replyTap);
}

CMainFrame* CTamborApp::GetMainFrame() const
{
    return m_docTemplate ? m_docTemplate->frame() : nullptr;
}

QWidget* CTamborApp::MainWindow() const
{
    return GetMainFrame();
}

CTamborDoc* CTamborApp::GetDocument() const
{
    return m_docTemplate ? m_docTemplate->document() : nullptr;
}

QString CTamborApp::FirmwareFolder() const
{
    if (!m_firmwareFolder.isEmpty())
        return m_firmwareFolder;
    return AppPaths::executableDir() + QStringLiteral("/SPI Dongle Firmware");
}

// ---- Start-up and exit ----------------------------------------------------------------------

bool CTamborApp::InitInstance(const QStringList& arguments)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("tambor"));
    m_docTemplate = std::make_unique<DocTemplate>(this);
    if (!m_docTemplate->Create()) {
        m_docTemplate.reset();
        return false;
    }
    CMainFrame* frame = GetMainFrame();
    m_reader.SetMainWindow(frame);
    m_writer.SetMainWindow(frame);
    // The built-in views read the frame's other-chip flag through this.
    QPointer<CMainFrame> guarded(frame);
    HostServicesBrenlowHost::setOtherChipSource([guarded] { return guarded && guarded->m_otherChip != 0; });
    connect(frame, &CMainFrame::destroyed, this, [this] {
        m_reader.SetMainWindow(nullptr);
        m_writer.SetMainWindow(nullptr);
        HostServicesBrenlowHost::setOtherChipSource({});
    });

    // Arguments are taken as they are: a leading "/" starts a path here, not a flag.
    CTamborCommandLineInfo commandLine;
    commandLine.Parse(arguments);
    m_docTemplate->OnFileNew();

    // The command line never names a file to open, so the latest document is reopened.
    const QString recent = RecentFileList::storedFirst();
    if (recent != QLatin1String("<<NONE>>") && QFileInfo(recent).isFile())
        m_docTemplate->OpenDocumentFile(recent);

    frame->RestoreWindowState();
    frame->show();

    LoadPlugins();
    WatchReaderStops();
    ConnectDongle(false);
    RegisterDeviceNotifications();

    if (commandLine.hasDevice()) {
        m_commandLineDevice = commandLine.deviceName(AppPaths::markerExists(u"C:\\Corvane.txt"));
        m_commandLinePath = commandLine.path();
        OpenCommandLineDevice();
    }
    return true;
}

void CTamborApp::LoadPlugins()
{
    const QString folder = m_pluginFolder.isEmpty() ? AppPaths::pluginsDir() : m_pluginFolder;
    CMainFrame* frame = GetMainFrame();
    PluginLoader::Callbacks callbacks{&SendWordCallback, &SetDigitalOutputsCallback, &SendDataWordCommandCallback};
    m_plugins.LoadPlugins(folder, frame, callbacks, frame ? frame->fileView() : nullptr);
}

void CTamborApp::DeliverDeviceChange(DeviceChangeFilter::Event event, const QString& name)
{
    CMainFrame* f = GetMainFrame();
    if (!f)
        return;
    if (m_connecting) {
        // A notice during a connection (its notices run a nested loop) waits until the
        // connection is made, so a removal cannot tear it down half-way.
        connect(this, &CTamborApp::connectFinished, f, [f, event, name] { f->OnDeviceChange(event, name); },
                Qt::SingleShotConnection);
        return;
    }
    f->OnDeviceChange(event, name);
}

void CTamborApp::WatchReaderStops()
{
    // A reader that gave up after repeated errors has lost its dongle: treat it as removed.
    // Watched before the first connection, whose reader may give up at once.
    connect(&m_reader, &CDongleReader::readerStoppedByErrors, this, [this](quint32 connection) {
        if (connection == m_reader.Connection() && !m_reader.DeviceId().isEmpty())
            DeliverDeviceChange(DeviceChangeFilter::Event::RemoveComplete, m_reader.DeviceId());
    });
}

void CTamborApp::RegisterDeviceNotifications()
{
    CMainFrame* frame = GetMainFrame();
    m_notifier = std::make_unique<DeviceNotifier>();
    connect(m_notifier.get(), &DeviceNotifier::arrived, frame,
            [this](const QString& name) { DeliverDeviceChange(DeviceChangeFilter::Event::Arrival, name); });
    connect(m_notifier.get(), &DeviceNotifier::removed, frame,
            [this](const QString& name) { DeliverDeviceChange(DeviceChangeFilter::Event::RemoveComplete, name); });
    if (!m_notifier->Start())
        userNotifier().message(QStringLiteral("RegisterDeviceNotification failed"));
}

void CTamborApp::OpenCommandLineDevice()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CViewTree* tree = frame->fileView()->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* device = CViewTree::FindTreeItem(m_commandLineDevice, tree->topLevelItem(i));
        if (!device)
            continue;
        device->setExpanded(true);
        for (int c = 0; c < device->childCount(); ++c) {
            if (QTreeWidgetItem* micro = CViewTree::FindTreeItem(QStringLiteral("Micro Code"), device->child(c))) {
                tree->setCurrentItem(micro);
                break;
            }
        }
        break;
    }
    // Only the device's own "Micro Code" view is given the list: any other view would not
    // know what to do with it.
    if (CFormView* view = frame->ShowDeviceView(m_commandLineDevice, QStringLiteral("Micro Code")))
        PostMessageText(view, WM_LOAD_COMMAND_FILE, 0, m_commandLinePath);
}

int CTamborApp::ExitInstance()
{
    if (m_exited)
        return 0;
    m_exited = true;
    m_versionTimer.stop();
    if (m_notifier)
        m_notifier->Stop();
    CMainFrame* frame = GetMainFrame();
    // Views stop and join their workers when they go; that must happen before the exit
    // frame, so no word follows it.
    if (frame)
        frame->DestroyViews();
    // Words that still wait for the wire go nowhere now and the replies owed are given up; the
    // exit frame goes directly, whatever is owed, and nothing may follow it.
    if (m_dongleState.load() == kOperational) {
        // Chosen by the firmware generation (none while it is unknown); the frame is told as of
        // any word.
        m_writer.SendLastWord(BitVector(16, 0), SendOptions::ExitFrame());
    } else {
        m_writer.DropQueuedWords();
    }
    m_reader.StopReader();
    if (m_docTemplate)
        m_docTemplate->DestroyFrame();
    m_docTemplate.reset();
    m_notifier.reset();
    m_writer.CloseWriter();
    // Plug-in code may only go once nothing of it (views, metaobjects in use) is left.
    m_plugins.unloadMapped();
    return 0;
}

// ---- Word sending ---------------------------------------------------------------------------

bool CTamborApp::SendSpiWord(const BitVector& bits, WordCode code)
{
    // Taken first: a word that a handler sends while this one is on its way is not the one
    // its sender expects a reply to.
    SendOptions options;
    options.claim = WireLedger::TakeClaim();
    return SendSpiWord(bits, code, options);
}

bool CTamborApp::SendHostWord(const BitVector& bits, WordCode code)
{
    // Nobody but the generic views waits for the reply of the host's own word.
    WireLedger::TakeClaim();
    SendOptions options;
    options.hostWord = true;
    return SendSpiWord(bits, code, options);
}

bool CTamborApp::SendSpiWord(const BitVector& bits, WordCode code, const SendOptions& base)
{
    // Checked before anything changes: a refused word leaves the word length as it was.
    if (!ReplyFitsTheReader(code, base)) {
        reportRefusedWord(code);
        return false;
    }
    if (code > 240) {
        m_wordCode = 32;
        if (code == 253 || code == 252) {
            if (code == 253)
                m_writer.ChangeOutputs(0x01, 0);
            else
                m_writer.ChangeOutputs(0, 0x01);
            SendDigitalOutputs();
            return true;
        }
    } else {
        m_wordCode = code;
    }
    SendOptions options = base;
    if (code <= 144 || code >= 241)
        options.storeWordLength = code;
    if (m_writer.SendWord(bits, options)) {
        m_sendFailed = 0;
        return true;
    }
    // A stopped worker's word was not sent because it was stopped: nothing to report.
    if (WireWait::Stopped())
        return false;
    reportSendFailure();
    return false;
}

bool CTamborApp::ReplyFitsTheReader(WordCode code, const SendOptions& options) const
{
    // A word over 96 bits goes in a 32-byte packet and its reply is as long; the reads are 16
    // bytes unless the dongle was connected for 32-byte reads.
    if (options.outputsOnly || options.wordLength || code <= DonglePackets::ShortPacketBits16 || code > 144 ||
        m_writer.FirmwareMajor() < 5 || !m_reader.IsRunning())
        return true;
    return DonglePackets::WordPacketSize16(code) <= m_reader.TransferSize();
}

void CTamborApp::reportRefusedWord(WordCode code)
{
    // Not sent, so not clocked into the chip unseen; but a failure for every run that counts
    // them, so that a batch or sequence does not go on as if the word had gone out.
    m_sendFailed = 1;
    const int bytes = m_reader.TransferSize();
    const int longest = int(DonglePackets::LongestWordIn(bytes));
    QString text = QStringLiteral("A word of %1 bits was not sent: its reply is longer than the %2 bytes "
                                  "Tambor reads from this dongle at a time.")
                       .arg(int(code))
                       .arg(bytes);
    if (longest > 0) {
        text += QStringLiteral(" Words of up to %1 bits can be sent to it").arg(longest);
        if (longest / kChainedFrameBits >= 2)
            text += QStringLiteral(", for example a daisy chain of at most %1 devices of %2 bits")
                        .arg(longest / kChainedFrameBits)
                        .arg(kChainedFrameBits);
        text += QLatin1Char('.');
    }
    userNotifier().message(text);
}

void CTamborApp::reportSendFailure()
{
    m_sendFailed = 1;
    // From a worker this waits for the interface thread to show the box, as it always did.
    userNotifier().message(kSendFailed, NoticeIcon::Exclamation);
}

bool CTamborApp::SendDigitalOutputs()
{
    const WordCode length = m_wordCode.load();
    return SendSpiWord(BitVector(length, 0), length, SendOptions::OutputsOnly());
}

void CTamborApp::SetDigitalOutputs(std::uint32_t values, std::uint32_t mask)
{
    {
        std::lock_guard lock(m_outputLock);
        for (int i = 0; i < 8; ++i) {
            if (mask & (1u << i))
                m_outputs = std::uint8_t((m_outputs & ~(1u << i)) | (values & (1u << i)));
        }
        if (mask & 0x100)
            m_output8 = std::uint8_t((values >> 8) & 1);
        // The host's levels overwrite what codes 252/253 left in the writer.
        m_writer.SetOutput8(m_output8);
        m_writer.SetOutputs(m_outputs);
    }
    SendDigitalOutputs();
}

std::uint32_t CTamborApp::DigitalOutputs() const
{
    return std::uint32_t(m_writer.Outputs()) | (std::uint32_t(m_writer.Output8() & 1) << 8);
}

void CTamborApp::SendDataWordCommand(std::uint8_t kind, std::uint32_t value)
{
    if (m_newProtocol.load() != 1)
        return;
    m_writer.SendCommand(kind, value);
}

bool CTamborApp::WritePacket(const std::uint8_t* bytes, int count)
{
    return m_writer.WritePacket(bytes, count);
}

void CTamborApp::SetWordLength(int bits)
{
    m_wordCode = std::uint8_t(bits);
    if (bits <= 144 || bits > 240)
        m_writer.SetWordLength(std::uint32_t(bits));
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (QThread::currentThread() == frame->thread())
        frame->wordBar()->SetWordLength(bits);
    else
        QMetaObject::invokeMethod(frame, [frame, bits] { frame->wordBar()->SetWordLength(bits); }, Qt::QueuedConnection);
}

int CTamborApp::ClockIndexOfCode(std::uint32_t clockCode)
{
    static const int kIndex[] = {2, 4, 5, 6, 0, 1, 3};
    return clockCode < 7 ? kIndex[clockCode] : 2;
}

std::uint32_t CTamborApp::ClockCodeOfIndex(int index)
{
    static const std::uint32_t kCode[] = {4, 5, 0, 6, 1, 2, 3};
    return index >= 0 && index < 7 ? kCode[index] : 0;
}

void CTamborApp::OnSettings()
{
    CTamborDoc* doc = GetDocument();
    if (!m_settingsSheet && doc) {
        std::uint8_t refClock = m_writer.RefClock();
        if (CConfigurationSheet::Run(GetMainFrame(), *doc, *this, &refClock))
            m_writer.SetRefClock(refClock);
        return;
    }
    SettingsSheetValues values;
    values.settings = m_writer.Settings();
    values.clockIndex = ClockIndexOfCode(values.settings.clockCode);
    values.refClock = m_writer.RefClock();
    values.newProtocol = NewProtocol();
    // A test stands in for the sheet with a runner of its own.
    if (!m_settingsSheet || !m_settingsSheet(values))
        return;
    if (doc)
        doc->SetModifiedFlag(true);
    SpiSettings s = m_writer.Settings();
    if (values.settings.lsbFirst <= 1)
        s.lsbFirst = values.settings.lsbFirst;
    s.spiType = values.settings.spiType;
    s.clockCode = ClockCodeOfIndex(values.clockIndex);
    s.diPolarity = values.settings.diPolarity;
    s.doPolarity = values.settings.doPolarity;
    s.csPolarity = values.settings.csPolarity;
    m_writer.SetSettings(s);
    if (NewProtocol())
        m_writer.SendReferenceClock(std::uint8_t(values.refClock & 7));
}

// ---- Other commands -------------------------------------------------------------------------

void CTamborApp::OnHelp()
{
    const QString path = AppPaths::executableDir() + QStringLiteral("/Documents/Wexmoorguide.pdf");
    if (!QFileInfo::exists(path)) {
        userNotifier().message(QStringLiteral("The Tambor help document could not be opened.  Try reinstalling Tambor to "
                                              "correct this problem."));
        return;
    }
    if (!ShellOpener::open(path))
        userNotifier().message(QStringLiteral(
            "The Tambor help document could not be opened.  A program capable of opening PDF files was not found on the "
            "computer.  You must install a program such as Adobe Reader to view the help file."));
}

void CTamborApp::OnAppAbout()
{
    CAboutDlg about(m_plugins.modules().keys(), GetMainFrame(), m_pluginFolder);
    about.exec();
}
