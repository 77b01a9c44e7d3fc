/*
 * Drives the application end to end against a simulated USB backend and checks what the user and
 * the dongle see. Each test starts a `CTamborApp` through the `App` fixture, which first installs
 * a fresh `SimBackend`, records every notice through `RecordingNotifier`, and sends shell opens to
 * a recorder. Tests then attach simulated dongles, inject faults, call the application's commands
 * or feed replies straight into the frame, and read back the status panes, the views' properties
 * and the dongle's packet and control-request logs. The final tests run the built program as a
 * child process and follow its transfers through a trace file, to check how it reacts to signals
 * and to bad simulator settings.
 */
#include "ChildProgram.h"
#include "AppPaths.h"
#include "AppSupport.h"
#include "FrameSender.h"
#include "CColorStatic.h"
#include "CFileView.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "CViewTree.h"
#include "DeviceNotifier.h"
#include "DocTemplate.h"
#include "LayoutChecks.h"
#include "RecordingNotifier.h"
#include "ShellOpener.h"
#include "SpiConfigFile.h"
#include "StatusPanes.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTreeWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QTest>
#include <QScrollBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QThread>
#include <csignal>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <dlfcn.h>

namespace {
// Notice texts are compared verbatim, because `notes.texts()` returns every recorded message in
// order and the tests compare whole lists of them.
const QString kConnected = QStringLiteral("The SPI dongle was connected");
const QString kSendFailed = QStringLiteral(
    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.");
// The first packet sent after each connection. Tests count how often it appears to tell whether a
// reconnect asked the dongle for its version again.
const QString kVersionRequest = QStringLiteral("09 30 00 00 00 00 00 00");

// Each test gets its own application, backend and plug-in folder. Tests that loop over rows
// replace `backend` and reset `app` themselves, so that nothing carries over from one row to the
// next.
class App : public ::testing::Test
{
protected:
    // `TestEnvironment::reset()` runs first, so stored settings and files left by earlier tests
    // don't reach this test's application.
    void SetUp() override
    {
        TestEnvironment::reset();
        m_cwd = QDir::currentPath();
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        // The lambda records each path the program asks the shell to open and answers with
        // `openerResult`, so a test can make the opening fail by setting it to false.
        ShellOpener::setOpener([this](const QString& path) {
            opened << path;
            return openerResult;
        });
    }
    void TearDown() override
    {
        // The application is destroyed before the backend is uninstalled, so its exit frame and
        // its reader shutdown still run against the simulated backend.
        app.reset();
        ShellOpener::setOpener({});
        UsbBackend::Install(nullptr);
        // Restores the working directory saved in `SetUp`, so a test that changes it doesn't
        // affect the tests after it.
        QDir::setCurrent(m_cwd);
    }

    // Builds a new plug-in folder and a new application, points the application at the test
    // folders, and runs `InitInstance` with `args` as the command line. `EXPECT_TRUE` is used
    // instead of `ASSERT_TRUE` so the caller still gets the application when start-up reports
    // failure.
    CTamborApp& start(const QStringList& args = {}, const QStringList& plugins = {})
    {
        folder = std::make_unique<PluginFolder>(plugins);
        app = std::make_unique<CTamborApp>();
        app->SetPluginFolder(folder->path());
        app->SetFirmwareFolder(firmwareDir.path());
        // A zero erase wait keeps the 62 flash erases of a firmware update from pausing the tests.
        app->SetEraseWait(0);
        EXPECT_TRUE(app->InitInstance(args));
        return *app;
    }
    bool waitForVersion()
    {
        // The firmware major number stays 0 until a version reply has been handled, and a
        // disconnect sets it back to 0. A nonzero value therefore means the reply of the current
        // connection has arrived.
        return waitUntil([&] { return app->FirmwareMajor() != 0; });
    }
    // The program started on the dongle attached, its version known, and a small firmware image
    // of four records written to `path` for an update.
    bool startWithFirmwareImage(const QString& path)
    {
        start();
        // Four bytes at 0x7200 fit in one 64-byte block, so an update from this image makes 62
        // erase requests and one program request, the 62 + 1 that the drop test counts.
        return waitForVersion() && writeLines(path, sRecordLines(0x7200, {1, 2, 3, 4}));
    }
    CMainFrame* frame() const { return app->GetMainFrame(); }
    QString pane(int id) const { return drawnPane(frame(), id); }
    CSpiWordBar* drawnWordBar() const { return ::drawnWordBar(frame()); }
    // Sends a received buffer to the frame as the reader does.
    void receive(const std::vector<std::uint8_t>& bytes)
    {
        // `Route` gives the reply its tag, the way the reader does. The tag, the byte count and
        // the reader's current connection are packed into the WPARAM, and the LPARAM points at the
        // caller's bytes, which stay valid only for this call.
        const std::uint32_t tag = app->Reader().Route(bytes.data(), int(bytes.size()), 0);
        frame()->WindowProc(WM_SPI_DATA,
                            CDongleReader::MakeDataWParam(int(bytes.size()), app->Reader().Connection(), tag),
                            reinterpret_cast<LPARAM>(bytes.data()));
    }

    // `notes` is declared before `scope`, so it is built before `scope` takes its address and
    // destroyed after `scope` lets go of it.
    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend;
    QTemporaryDir firmwareDir;
    QStringList opened;
    // The result that the recording opener returns. The Larkspur and help tests set it to false to
    // reach the failure messages.
    bool openerResult = true;
    // `folder` is declared before `app`, so at destruction the application goes first and the
    // plug-ins it loaded outlive it.
    std::unique_ptr<PluginFolder> folder;
    std::unique_ptr<CTamborApp> app;

private:
    // The working directory at `SetUp`, restored in `TearDown`.
    QString m_cwd;
};

// The refusal of an S-record file that has nothing to program.
QString nothingForTheFlash(const QString& path)
{
    // The flash range in this text, 0x7000 to 0xEBFF, is 0x7C00 bytes. At 0x200 bytes per erase
    // request that is the 62 erase requests counted throughout the update tests.
    return QStringLiteral("The S-Record file \"%1\" holds no data for the USB SPI dongle's flash (0x7000 to 0xEBFF). "
                          "Nothing was sent to the dongle.")
        .arg(path);
}

// Reads a counter that the test views publish as a Qt property. A property that isn't set gives an
// invalid QVariant, which reads as 0.
int property(QObject* o, const char* name)
{
    return o->property(name).toInt();
}
} // namespace

// ---- Start-up, version and exit -----------------------------------------------------------------

TEST_F(App, StartsWithTheDongleAsksItsVersionAndEndsWithTheExitFrame)
{
    // The Larkspur547 profile answers the version request with 5.4.7, the text the firmware pane
    // is expected to show.
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    EXPECT_EQ(notes.texts(), QStringList{kConnected});
    // State 0 is the state the tests see once a programmed dongle is connected. State 1 appears
    // with no dongle and state 2 with a boot loader or after update mode is set.
    EXPECT_EQ(app->DongleState(), 0);
    ASSERT_TRUE(waitForVersion());
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 5.4.7"));
    // The five-byte record that views receive ends in the three version numbers of the reply.
    EXPECT_EQ(frame()->FirmwareRecord, (std::array<std::uint8_t, 5>{0x80, 0xFA, 5, 4, 7}));
    EXPECT_TRUE(app->NewProtocol());
    EXPECT_FALSE(app->VersionTimer().isActive());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->GetActiveView()->metaObject(), &CTamborView::staticMetaObject);
    // The port choice comes with the 16-byte generation, on the word bar only.
    EXPECT_FALSE(frame()->wordBar()->spi0()->isHidden());
    // The generic view has its own `spi0` control, found by object name. It stays hidden because
    // the word bar carries the port choice.
    auto* spi0 = frame()->GetActiveView()->findChild<QWidget*>(QStringLiteral("spi0"));
    ASSERT_NE(spi0, nullptr);
    EXPECT_TRUE(spi0->isHidden());

    app->ExitInstance();
    // The packets sent up to the first exit are taken here, so the second `ExitInstance` can be
    // shown to add none.
    const QStringList out = outPackets(*dongle);
    // Exit runs once: a second call (the destructor's) sends nothing more.
    app->ExitInstance();
    EXPECT_EQ(outPackets(*dongle).size(), out.size());
    EXPECT_TRUE(app->Plugins().modules().isEmpty());
    ASSERT_GE(out.size(), 2);
    // The first packet of the session is the version request and the last is the exit frame of the
    // 16-byte generation.
    EXPECT_EQ(out.first(), kVersionRequest);
    EXPECT_EQ(out.last(), QStringLiteral("0e 30 02 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_FALSE(app->Reader().IsRunning());
    // After exit the frame is gone and the reader has stopped, so the destructor's later
    // `ExitInstance` finds nothing left to tear down.
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

// Whatever is owed or queued when the program ends, and however slow the dongle, the exit frame
// is the last word on the wire and the program ends without waiting for the replies: with a
// reply a minute away that its sender waits an hour for, it ends long before either. (How soon
// it ends is CloseWhileEverythingRuns's figure.)
TEST_F(App, TheExitFrameIsTheLastWordWhateverIsOwed)
{
    // Each case names a fault injected after start-up, and `SCOPED_TRACE` prints that name on a
    // failure.
    struct Case
    {
        const char* what;
        std::function<void(SimDongle&)> fault;
    };
    const std::vector<Case> cases = {
        {"a reply lost", [](SimDongle& d) { d.DropNextReplies(1); }},
        {"a slow dongle", [](SimDongle& d) { d.SetReplyLatency(std::chrono::minutes(1)); }},
        {"a reply a minute late", [](SimDongle& d) { d.DelayNextReply(std::chrono::minutes(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new backend per case keeps one case's dongle and faults out of the next, and `Install`
        // puts it in place of the fixture's.
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        auto dongle = backend->Attach(SimProfile::Larkspur547());
        start();
        ASSERT_TRUE(waitForVersion());
        // Packets sent before the fault: the version request, and anything else start-up sent.
        const int before = int(dongle->OutCount());
        c.fault(*dongle);
        // A frame's word whose reply is owed, and one of another sender queued behind it.
        FrameSender frame;
        // The first word claims a reply for the `FrameSender` under key 1, with a one-hour bound.
        // Its reply is owed when exit begins.
        SendOptions owed;
        owed.claim.sender = &frame;
        owed.claim.key = 1;
        owed.claim.bound = std::chrono::hours(1);
        EXPECT_TRUE(app->SendSpiWord(BitVector(16, 1), 16, owed));
        // Sent without a claim, this word waits in the writer behind the owed one, as
        // `QueuedWords()` shows.
        EXPECT_TRUE(app->SendSpiWord(BitVector(16, 0), 16));
        EXPECT_EQ(app->Writer().QueuedWords(), 1u);
        QElapsedTimer took;
        took.start();
        app->ExitInstance();
        // 30 seconds is far below both the one-minute reply delay and the one-hour bound, so
        // passing shows that exit waited for neither.
        EXPECT_LT(took.elapsed(), 30000) << "the program waited for the replies owed";
        const QStringList out = outPackets(*dongle);
        ASSERT_GE(out.size(), before + 1);
        // The upper bound leaves room for the owed word and the exit frame but not for a third
        // packet, so the queued word cannot have gone out.
        EXPECT_LE(out.size(), before + 2) << "the queued word was dropped";
        EXPECT_EQ(out.last().toStdString(), "0e 30 02 00 00 00 00 00 00 00 00 00 00 00 00 00");
        app.reset();
        notes.clear();
    }
}

TEST_F(App, ExitFramePerGeneration)
{
    // Each row gives a dongle profile, whether to drop the known version before exit, and the exit
    // frame expected last on the wire. An empty `last` means exit sends nothing.
    struct Row
    {
        SimProfile profile;
        bool forgetVersion;
        QString last; // "" = no exit frame
    };
    const std::vector<Row> rows = {
        {SimProfile::Gen1(), false, QStringLiteral("0e 30 00 00 00 00 00 00")},
        {SimProfile::Larkspur4(), false, QStringLiteral("0e 30 00 00 00 00 00 00")},
        {SimProfile::Larkspur560(), false, QStringLiteral("0e 30 02 00 00 00 00 00 00 00 00 00 00 00 00 00")},
        {SimProfile::Larkspur547(), true, QString()},   // version never known
        {SimProfile::Unprogrammed(), false, QString()}, // needs programming
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile.name.toStdString());
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        auto dongle = backend->Attach(row.profile);
        // Answers the "program it now?" question that the Unprogrammed row raises at start-up, so
        // that start-up doesn't program the dongle.
        notes.queueAnswer(NoticeResult::No); // "not programmed, program it now?"
        start();
        // Only a dongle that is programmed and answers the version request can be waited for. The
        // other profiles go straight to exit.
        if (row.profile.answersVersion && row.profile.programmed) {
            ASSERT_TRUE(waitForVersion());
        }
        // With the major number zeroed the generation is unknown, and the row expects no exit
        // frame at all.
        if (row.forgetVersion)
            app->Writer().SetFirmwareMajor(0);
        const int before = int(dongle->OutCount());
        app->ExitInstance();
        const QStringList out = outPackets(*dongle);
        if (row.last.isEmpty()) {
            // No exit frame means the packet count hasn't moved since `before`.
            EXPECT_EQ(out.size(), before);
        } else {
            ASSERT_EQ(out.size(), before + 1);
            EXPECT_EQ(out.last(), row.last);
        }
        EXPECT_FALSE(app->Reader().IsRunning());
        // After exit the word length is 8 in every row, the length the recent-file test also sees
        // with no document opened.
        EXPECT_EQ(app->GetSpiSettings().wordLength, 8u);
        app.reset();
        notes.clear();
    }
}

TEST_F(App, AReaderThatGivesUpDuringStartUpCountsAsAnUnplug)
{
    // Every read fails from the first: the reader gives up while start-up is still connecting.
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    // A hundred failed reads make the reader give up at its first reads, while `InitInstance` is
    // still connecting.
    dongle->FailNextReads(100);
    // The version request waits until the reader has ended, so it ends before start-up is done.
    dongle->SetSubmitHook([this](const UsbBulkTransfer& transfer) {
        if (transfer.endpoint == 0x02)
            waitUntil([&] { return !app->Reader().IsRunning(); }, 2000);
    });
    start();
    // The hook is removed once start-up is over, so later writes run without the wait.
    dongle->SetSubmitHook(nullptr);
    ASSERT_TRUE(waitUntil([&] { return pane(StatusPanes::kFirmware) == QStringLiteral("USB SPI Dongle Disconnected"); }))
        << pane(StatusPanes::kFirmware).toStdString();
    // An early give-up is handled like an unplug: the firmware pane reads "Disconnected" and the
    // state is 1.
    EXPECT_EQ(app->DongleState(), 1);
}

TEST_F(App, WithoutDongleTheProgramStaysUsable)
{
    start();
    // With no dongle, start-up's only notice is "Not Found", and the state is 1.
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB to SPI Device was Not Found.")});
    EXPECT_EQ(app->DongleState(), 1);
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("The SPI dongle was not detected."));
    notes.clear();
    // A send with no dongle fails, sets the failed-send flag and shows the send-failure notice
    // once.
    EXPECT_FALSE(app->SendSpiWord(BitVector(16, 0), 16));
    EXPECT_TRUE(app->SendFailed());
    EXPECT_EQ(notes.texts(), QStringList{kSendFailed});
    // The device views still open without a dongle.
    EXPECT_NE(frame()->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Batch Commands")), nullptr);
    notes.clear();
    app->OnGetFirmwareVersion();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The SPI dongle was not detected.")});
    // The user's request stays until a reply or a time-out answers it.
    EXPECT_TRUE(app->m_versionAskedByUser);
    // A dongle plugged in later is connected without a restart, and the failed send is forgotten.
    notes.clear();
    // A dongle attached later arrives through hotplug, and the application connects it without a
    // restart.
    backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 0; }));
    EXPECT_FALSE(app->SendFailed());
    ASSERT_TRUE(waitForVersion());
    ASSERT_TRUE(waitUntil([&] { return notes.texts().contains(QStringLiteral("SPI Dongle Firmware Ver: 5.4.7")); }));
    // The version reply that answers the user's earlier request shows the version as a notice and
    // clears the flag.
    EXPECT_FALSE(app->m_versionAskedByUser);
    EXPECT_TRUE(app->SendSpiWord(BitVector(16, 0), 16));
}

TEST_F(App, FailedDeviceNotificationsAreReportedAndStartUpGoesOn)
{
    backend->Attach(SimProfile::Larkspur547());
    // Hotplug registration fails. The failure is reported after the connection notice, and
    // start-up goes on.
    backend->SetHotplugFails(true);
    start();
    EXPECT_EQ(notes.texts(), (QStringList{kConnected, QStringLiteral("RegisterDeviceNotification failed")}));
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(waitForVersion());
}

TEST_F(App, ConnectionPaths)
{
    struct Row
    {
        // Each row gives the profile, the answers queued for start-up's questions, the expected
        // state and notices, whether the version request went first, and whether flash requests
        // went out.
        const char* name;
        SimProfile profile;
        std::vector<NoticeResult> answers;
        std::uint32_t state;
        QStringList texts;
        bool versionRequested;
        bool programmed; // flash requests went out
    };
    const QString notProgrammed =
        QStringLiteral("The USB SPI Dongle is not programmed.  Do you want to program it now? (recommended)");
    const QString programmedOk = QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle "
                                                "from your computer and reconnect it to activate the new firmware.");
    // A boot loader whose OUT endpoint binds. Start-up only reports the connection and then waits,
    // with no programming.
    SimProfile bootLoaderWithOut = SimProfile::BootLoader();
    bootLoaderWithOut.hasOutEndpoint = true;
    const std::vector<Row> rows = {
        {"application firmware", SimProfile::Larkspur547(), {}, 0, {kConnected}, true, false},
        {"boot loader", SimProfile::BootLoader(), {}, 2,
         {kConnected, QStringLiteral("Programming stardard USB SPI dongle firmware image."), programmedOk}, false, true},
        {"unbindable OUT, yes", SimProfile::Unprogrammed(), {NoticeResult::Yes}, 2, {kConnected, notProgrammed, programmedOk},
         false, true},
        {"unbindable OUT, no", SimProfile::Unprogrammed(), {NoticeResult::No}, 2, {kConnected, notProgrammed}, false, false},
        // A boot loader whose OUT endpoint binds: nothing more is said or done.
        {"boot loader with OUT", bootLoaderWithOut, {}, 2, {kConnected}, false, false},
    };
    // The standard image: a few bytes in two blocks.
    ASSERT_TRUE(writeLines(firmwareDir.filePath(QStringLiteral("usb_spi_image_v200.s19")),
                           sRecordLines(0x7000, std::vector<std::uint8_t>(80, 0x5A))));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        auto dongle = backend->Attach(row.profile);
        // Answers are queued in the order start-up asks its questions. Rows that ask nothing queue
        // none.
        for (NoticeResult a : row.answers)
            notes.queueAnswer(a);
        start();
        EXPECT_EQ(app->DongleState(), int(row.state));
        QStringList texts = notes.texts();
        EXPECT_EQ(texts, row.texts);
        // The dongle's short notices close by themselves and carry the program's caption.
        for (const RecordingNotifier::Entry& e : notes.entries()) {
            if (e.kind == RecordingNotifier::Kind::TimedNotice) {
                EXPECT_EQ(e.caption, QStringLiteral("Tambor")) << e.text.toStdString();
                EXPECT_EQ(e.ms, 1500) << e.text.toStdString();
            }
        }
        const QStringList out = outPackets(*dongle);
        // The version request is the first packet only for application firmware. The other rows
        // send no version request first.
        EXPECT_EQ(!out.isEmpty() && out.first() == kVersionRequest, row.versionRequested);
        const auto control = dongle->ControlLog();
        if (row.programmed) {
            // 62 erase requests, then the two marked 64-byte blocks.
            ASSERT_EQ(control.size(), 64u);
            EXPECT_EQ(control[0].request, 0x82);
            EXPECT_EQ(control[0].value, 0x7000);
            EXPECT_EQ(control[0].index, 0xEBFF);
            // The last erase starts at 0x7000 + 61 × 0x200 = 0xEA00.
            EXPECT_EQ(control[61].value, 0x7000 + 61 * 0x200);
            EXPECT_EQ(control[62].request, 0x81);
            EXPECT_EQ(control[62].value, 0x7000);
            // The first program request carries the block's start at 0x7000 as its value and its
            // end at 0x7040 as its index.
            EXPECT_EQ(control[62].index, 0x7040);
            EXPECT_EQ(control[63].value, 0x7040);
            EXPECT_EQ(control[63].data.size(), 64u);
            // Byte 15 of the second block is the 80th image byte (0x7040 + 15 = 0x704F). Byte 16
            // lies past the image and is padded with 0xFF.
            EXPECT_EQ(control[63].data[15], 0x5A);
            EXPECT_EQ(control[63].data[16], 0xFF);
            // After programming, the firmware pane goes back to its initial text, and the progress
            // pane is collapsed to zero width with its text cleared.
            EXPECT_EQ(pane(StatusPanes::kFirmware), StatusPanes::initialFirmwareText());
            // The progress display is gone again.
            EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgress), 0);
            EXPECT_EQ(frame()->panes().text(StatusPanes::kProgressText), QString());
        } else {
            EXPECT_TRUE(control.empty());
        }
        app.reset();
        notes.clear();
    }
}

TEST_F(App, BootLoaderWhoseReaderCannotStartEndsSilently)
{
    backend->Attach(SimProfile::BootLoader());
    // The wrapper hides endpoint 0x81, which the reader needs, from devices of product id 0xFFFF,
    // so the boot loader's reader cannot start.
    UsbBackend::Install(std::make_shared<EndpointHidingBackend>(backend, 0xFFFF, 0x81));
    start();
    // For the boot loader the failed reader start goes unreported: only the connection notice
    // appears, and the state drops to 1.
    EXPECT_EQ(notes.texts(), QStringList{kConnected});
    EXPECT_EQ(app->DongleState(), 1);
    EXPECT_FALSE(app->Reader().IsRunning());
}

TEST_F(App, ApplicationReaderThatCannotStartIsReported)
{
    backend->Attach(SimProfile::Larkspur547());
    // The same endpoint is hidden from product id 0x0017, and the failure notice names end point
    // 81.
    UsbBackend::Install(std::make_shared<EndpointHidingBackend>(backend, 0x0017, 0x81));
    start();
    EXPECT_EQ(notes.texts(),
              (QStringList{kConnected, QStringLiteral("USB to SPI Device reader (end point 81) configuration failed.")}));
    EXPECT_EQ(app->DongleState(), 1);
    EXPECT_FALSE(app->Reader().IsRunning());
    // With the reader down, no version request is pending, so the version timer isn't running
    // either.
    EXPECT_FALSE(app->VersionTimer().isActive());
}

TEST_F(App, VersionTimeoutOffersTheUpdateOnlyWhenNobodyAsked)
{
    // The Legacy profile never answers the version request, so the three-second version timer
    // keeps running after start-up.
    auto dongle = backend->Attach(SimProfile::Legacy());
    start();
    EXPECT_EQ(outPackets(*dongle).value(0), kVersionRequest);
    EXPECT_TRUE(app->VersionTimer().isActive());
    EXPECT_EQ(app->VersionTimer().interval(), 3000);
    const QString offer = QStringLiteral(
        "The USB SPI dongle version could not be determined. The firmware may need to be updated. Do you want to update "
        "it now?\r\n\r\nThis update method will not work for the Larkspur board version of the SPI dongle.");
    const QString followUp = QStringLiteral("Click OK on this message box and then remove and reconnect the USB SPI "
                                            "dongle to continue the firmware update process.");

    // Asked from the menu: the mild text.
    notes.clear();
    // A request from the menu sends a second version request and marks the next time-out as the
    // user's.
    app->OnGetFirmwareVersion();
    EXPECT_EQ(outPackets(*dongle).size(), 2);
    // The time-out is called directly instead of waiting three seconds. Because the user asked, it
    // shows the mild text, offers no update, and resets the firmware pane.
    app->OnVersionTimeout();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB SPI dongle firmware version could not be determined.  "
                                                        "It may have old firmware that does not support version information.")});
    EXPECT_EQ(pane(StatusPanes::kFirmware), StatusPanes::initialFirmwareText());

    // Automatic, answered No: nothing changes.
    notes.clear();
    // The user flag was cleared by the time-out before, so this time-out is automatic and shows
    // the update offer. Answering No leaves the state at 0.
    notes.queueAnswer(NoticeResult::No);
    app->OnVersionTimeout();
    EXPECT_EQ(notes.texts(), QStringList{offer});
    EXPECT_EQ(app->DongleState(), 0);

    // Answered Yes: the update-mode word goes out as an 8-byte packet of SPI type 7.
    notes.clear();
    // With no answer queued, the offer is taken as accepted here, as the follow-up notice and
    // state 2 show.
    app->OnVersionTimeout();
    EXPECT_EQ(notes.texts(), (QStringList{offer, followUp}));
    EXPECT_EQ(app->DongleState(), 2);
    const auto log = dongle->OutLog();
    // The update-mode word goes out as an 8-byte packet, and afterwards the simulated dongle
    // reports that it is in update mode.
    EXPECT_EQ(log.back().kind, SimOutRecord::Kind::UpdateMode);
    EXPECT_EQ(log.back().bytes.size(), 8u);
    EXPECT_TRUE(dongle->InUpdateMode());
}

TEST_F(App, UpdateOfferWhoseWordIsNotWrittenClaimsNothing)
{
    auto dongle = backend->Attach(SimProfile::Legacy());
    start();
    notes.clear();
    // The next write stalls, so the update-mode word never reaches the dongle. The send failure is
    // reported, and the state and update mode stay unchanged.
    dongle->StallNextWrite();
    app->OnVersionTimeout();
    ASSERT_EQ(notes.texts().size(), 2);
    EXPECT_EQ(notes.texts().at(1), kSendFailed);
    EXPECT_EQ(app->DongleState(), 0);
    EXPECT_TRUE(app->SendFailed());
    EXPECT_FALSE(dongle->InUpdateMode());
}

TEST_F(App, WordsFromAWorkerThread)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    bool sent = false;
    // The send runs on a thread other than the GUI thread. The join only waits for `SendSpiWord`
    // to return, and the panes update later from posted notices.
    std::thread worker([&] {
        BitVector bits(16, 0);
        // Setting bits 0 and 15 of a 16-bit word gives 0x8001, shown both as sent and, from the
        // dongle's echo, as received.
        bits[0] = bits[15] = 1;
        sent = app->SendSpiWord(bits, 16);
    });
    worker.join();
    EXPECT_TRUE(sent);
    // The notice was posted as a copy; the frame shows it when it gets to it.
    ASSERT_TRUE(waitUntil([&] { return pane(StatusPanes::kWordSent) == QStringLiteral("Word Sent: 0x8001"); }));
    ASSERT_TRUE(waitUntil([&] { return pane(StatusPanes::kWordReceived) == QStringLiteral("Word Rcvd: 0x8001"); }));
    // A failure on a worker is told through the notice service, which the worker waits for.
    app->Writer().SetFirmwareMajor(0);
    notes.clear();
    std::thread failing([&] { sent = app->SendSpiWord(BitVector(16, 0), 16); });
    failing.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(notes.texts(), QStringList{kSendFailed});
}

TEST_F(App, VersionTimeoutAfterRemovalSaysNothing)
{
    auto dongle = backend->Attach(SimProfile::Legacy());
    start();
    EXPECT_TRUE(app->VersionTimer().isActive());
    // Disconnecting stops the version timer and forgets the generation, the major number and the
    // device id.
    app->DisconnectDongle();
    EXPECT_FALSE(app->VersionTimer().isActive());
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("USB SPI Dongle Disconnected"));
    EXPECT_EQ(app->DongleState(), 1);
    EXPECT_FALSE(app->NewProtocol());
    EXPECT_EQ(app->FirmwareMajor(), 0);
    EXPECT_TRUE(app->Reader().DeviceId().isEmpty());
    // A time-out that fires anyway (or an offer accepted after the dongle left) claims nothing.
    notes.clear();
    // A time-out that still fires after the removal must not report the dongle as set to update
    // mode.
    app->OnVersionTimeout();
    EXPECT_FALSE(notes.texts().contains(QStringLiteral("Click OK on this message box and then remove and reconnect the "
                                                       "USB SPI dongle to continue the firmware update process.")));
}

TEST_F(App, GetFirmwareVersionByState)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    notes.clear();
    app->OnGetFirmwareVersion();
    // The version arrives as a notice on a later reply, so the test waits for exactly one notice.
    ASSERT_TRUE(waitUntil([&] { return notes.count() == 1; }));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("SPI Dongle Firmware Ver: 5.4.7")});
    EXPECT_FALSE(app->m_versionAskedByUser);
    notes.clear();
    // The state is set directly to 2, the state of a dongle in update mode. Asking for the version
    // then gives the "must be programmed" text without sending anything.
    app->m_dongleState = 2;
    app->OnGetFirmwareVersion();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB SPI dongle is not operational and must be programmed before "
                                                        "the version number can be retrieved.")});
}

// ---- Word sending -------------------------------------------------------------------------------

TEST_F(App, WordCodes)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    notes.clear();
    // 145..240: frame length only.
    app->SetWordLength(16);
    EXPECT_TRUE(app->SendSpiWord(BitVector(200, 0), 200));
    EXPECT_EQ(app->CurrentFrameLength(), 200);
    EXPECT_EQ(app->GetSpiSettings().wordLength, 16u);
    // 253: output 0 set and sent alone.
    const std::size_t before = dongle->OutCount();
    // Code 253 sets output 0 and sends a single outputs-only packet. The frame length becomes 32
    // while the word length stays 16. Code 252 then clears output 0.
    EXPECT_TRUE(app->SendSpiWord(BitVector(32, 0), 253));
    EXPECT_EQ(app->CurrentFrameLength(), 32);
    ASSERT_EQ(dongle->OutCount(), before + 1);
    EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::OutputsOnly);
    EXPECT_EQ(dongle->Outputs() & 1, 1);
    EXPECT_TRUE(app->SendSpiWord(BitVector(32, 0), 252));
    EXPECT_EQ(dongle->Outputs() & 1, 0);
    // 254 has no frame in the 16-byte generation: it fails and is reported.
    EXPECT_FALSE(app->SendSpiWord(BitVector(16, 0), 254));
    EXPECT_EQ(app->GetSpiSettings().wordLength, 254u);
    EXPECT_EQ(app->CurrentFrameLength(), 32);
    EXPECT_EQ(notes.texts(), QStringList{kSendFailed});
    EXPECT_TRUE(app->SendFailed());
    // The next successful send clears the failed-send flag.
    EXPECT_TRUE(app->SendSpiWord(BitVector(24, 1), 24));
    EXPECT_FALSE(app->SendFailed());
    EXPECT_EQ(app->GetSpiSettings().wordLength, 24u);
}

TEST_F(App, AWordWhoseReplyCannotBeReadIsRefusedBeforeItGoesOut)
{
    // Firmware 5.6 is read 16 bytes at a time; a word over 96 bits is answered with 32.
    auto dongle = backend->Attach(SimProfile::Larkspur560());
    start();
    ASSERT_TRUE(waitForVersion());
    // With 16-byte reads a reply holds at most 96 bits. Words of 97 and 144 bits are refused
    // before anything goes out.
    ASSERT_EQ(app->Reader().TransferSize(), 16);
    ASSERT_TRUE(app->SendSpiWord(BitVector(24, 1), 24));
    notes.clear();
    const std::size_t before = dongle->OutCount();
    for (WordCode bits : {97, 144}) {
        // Before each refused word an 8-bit word succeeds, so the refusal can be seen to leave the
        // failed-send flag set and both lengths at 8.
        ASSERT_TRUE(app->SendSpiWord(BitVector(8, 1), 8));
        ASSERT_FALSE(app->SendFailed());
        EXPECT_FALSE(app->SendSpiWord(BitVector(bits, 1), bits)) << int(bits);
        // A failed send for every run that counts them, and the word length stays in force.
        EXPECT_TRUE(app->SendFailed()) << int(bits);
        EXPECT_EQ(app->CurrentFrameLength(), 8) << int(bits);
        EXPECT_EQ(app->GetSpiSettings().wordLength, 8u) << int(bits);
    }
    // Only the two 8-bit words reached the dongle. The refused ones sent nothing.
    EXPECT_EQ(dongle->OutCount(), before + 2) << "nothing was clocked into the chip unseen";
    // Each refusal gives one notice, and the second one, for 144 bits, names 96 bits as the limit.
    ASSERT_EQ(notes.count(), 2);
    // The user is told what fits instead.
    EXPECT_EQ(notes.texts().value(1), QStringLiteral("A word of 144 bits was not sent: its reply is longer than the "
                                                     "16 bytes Tambor reads from this dongle at a time. Words of up to "
                                                     "96 bits can be sent to it, for example a daisy chain of at most "
                                                     "4 devices of 24 bits."));
    // 96 bits still fit, and with 32-byte reads the long word goes out and comes back whole.
    EXPECT_TRUE(app->SendSpiWord(BitVector(96, 1), 96));
    EXPECT_FALSE(app->SendFailed());
    app->DisconnectDongle();
    // Reconnecting with `true` switches the reader to 32-byte transfers. A 144-bit reply is 18
    // bytes and comes back whole, shown as eighteen "FF" pairs.
    app->ConnectDongle(true);
    ASSERT_TRUE(waitForVersion());
    EXPECT_TRUE(app->SendSpiWord(BitVector(144, 1), 144));
    ASSERT_TRUE(waitUntil([&] {
        return frame()->panes().text(StatusPanes::kWordReceived) == QStringLiteral("Word Rcvd: 0x") + QStringLiteral("FF").repeated(18);
    }));
    EXPECT_EQ(notes.count(), 2);
}

TEST_F(App, BeforeTheVersionOnlyTheLengthNineFrameGoesOut)
{
    auto dongle = backend->Attach(SimProfile::Legacy()); // never answers the version request
    start();
    ASSERT_EQ(app->FirmwareMajor(), 0);
    notes.clear();
    std::size_t before = dongle->OutCount();
    // Length 9 is the one frame allowed before the version is known, and it goes out as an 8-byte
    // packet without a notice.
    EXPECT_TRUE(app->SendSpiWord(BitVector(16, 0), 9));
    ASSERT_EQ(dongle->OutCount(), before + 1);
    EXPECT_EQ(dongle->OutLog().back().bytes.size(), 8u);
    EXPECT_TRUE(notes.texts().isEmpty());
    before = dongle->OutCount();
    // Each of the four other codes fails with its own exclamation notice, giving four identical
    // texts.
    for (WordCode code : {8, 16, 144, 200}) {
        EXPECT_FALSE(app->SendSpiWord(BitVector(code, 0), code)) << int(code);
        EXPECT_TRUE(app->SendFailed());
    }
    EXPECT_EQ(notes.texts(), QStringList(4, kSendFailed));
    for (const RecordingNotifier::Entry& e : notes.entries())
        EXPECT_EQ(e.icon, NoticeIcon::Exclamation);
    // Nor does a data-word command go out while the generation is unknown.
    app->SendDataWordCommand(3, 0x12345678);
    EXPECT_EQ(dongle->OutCount(), before);
}

TEST_F(App, EightByteGenerationWatchdogFramesAndSettings)
{
    auto dongle = backend->Attach(SimProfile::Gen1());
    start();
    ASSERT_TRUE(waitForVersion());
    ASSERT_FALSE(app->NewProtocol());
    notes.clear();
    // In the 8-byte generation both 254 and 255 send a watchdog frame and set the word length and
    // the frame length to 32. The test resets the length to 16 before each code to show that.
    for (WordCode code : {254, 255}) {
        SCOPED_TRACE(int(code));
        app->SetWordLength(16);
        EXPECT_TRUE(app->SendSpiWord(BitVector(16, 0), code));
        EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::Watchdog);
        EXPECT_EQ(app->GetSpiSettings().wordLength, 32u);
        EXPECT_EQ(app->CurrentFrameLength(), 32);
    }
    EXPECT_TRUE(notes.texts().isEmpty());
    // OK on the settings sheet takes the values but sends no reference clock to this generation.
    const std::size_t before = dongle->OutCount();
    // The settings sheet is replaced by a runner that edits the values and returns true, as an OK
    // would. It checks that it was told the generation is old.
    app->SetSettingsSheetRunner([](CTamborApp::SettingsSheetValues& v) {
        EXPECT_FALSE(v.newProtocol);
        v.refClock = 5;
        v.settings.spiType = 1;
        // Seven is not a valid bit order, so the old `lsbFirst` value stays. The SPI type of 1 is
        // applied, and no reference-clock packet goes out.
        v.settings.lsbFirst = 7; // not a bit order: the old one stays
        return true;
    });
    const std::uint32_t lsbFirst = app->GetSpiSettings().lsbFirst;
    app->OnSettings();
    EXPECT_EQ(app->GetSpiSettings().spiType, 1u);
    EXPECT_EQ(app->GetSpiSettings().lsbFirst, lsbFirst);
    EXPECT_EQ(dongle->OutCount(), before);
}

TEST_F(App, DigitalOutputsCallbackTable)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    struct Row
    {
        std::uint32_t values, mask;
        std::uint8_t outputs, output8;
    };
    // Each row applies `values` only where `mask` has a bit. For example, `{0xE00, 0xE01}` sets
    // bits 9 to 11, which are ignored, and clears bit 0, turning 0xA5 into 0xA4.
    const Row rows[] = {
        {0x1FF, 0x100, 0x00, 1},  // only output 8
        {0x0A5, 0x0FF, 0xA5, 1},
        {0x000, 0x000, 0xA5, 1},  // nothing changes, the frame still goes out
        {0xE00, 0xE01, 0xA4, 1},  // mask bits above 8 are ignored
        {0x000, 0x100, 0xA4, 0},
    };
    for (const Row& r : rows) {
        const std::size_t before = dongle->OutCount();
        app->SetDigitalOutputs(r.values, r.mask);
        ASSERT_EQ(dongle->OutCount(), before + 1);
        EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::OutputsOnly);
        EXPECT_EQ(dongle->Outputs(), r.outputs);
        EXPECT_EQ(dongle->Output8(), r.output8);
        // `DigitalOutputs()` packs the eight outputs into the low byte and output 8 into bit 8.
        EXPECT_EQ(app->DigitalOutputs(), std::uint32_t(r.outputs) | (std::uint32_t(r.output8) << 8));
    }
    // A code-253 effect is overwritten by the host's own levels.
    app->SendSpiWord(BitVector(32, 0), 253);
    EXPECT_EQ(dongle->Outputs() & 1, 1);
    app->SetDigitalOutputs(0, 0x02);
    EXPECT_EQ(dongle->Outputs() & 1, 0);
}

TEST_F(App, DataWordCommandsOnlyForTheNewGeneration)
{
    // Runs once for a generation-5 and once for a generation-4 dongle, each with its own backend
    // and application.
    for (const SimProfile& profile : {SimProfile::Larkspur547(), SimProfile::Larkspur4()}) {
        SCOPED_TRACE(profile.name.toStdString());
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        auto dongle = backend->Attach(profile);
        start({}, {QStringLiteral("ZelkorPallix")});
        ASSERT_TRUE(waitForVersion());
        // Through the callbacks the plug-in was given.
        void* handle = app->Plugins().module(QStringLiteral("Pallix"))->handle;
        // The plug-in exports test entry points that call the callbacks the host gave it, reached
        // here through `dlsym` on its module handle.
        auto dataWord = reinterpret_cast<void (*)(std::uint8_t, std::uint32_t)>(::dlsym(handle, "TestCallDataWord"));
        auto outputs = reinterpret_cast<void (*)(std::uint32_t, std::uint32_t)>(::dlsym(handle, "TestCallSetOutputs"));
        ASSERT_TRUE(dataWord && outputs);
        const std::size_t before = dongle->OutCount();
        // The command's outcome is not the last word's: the batch runner's flag stays as it was.
        app->SetSendFailed(true);
        dataWord(3, 0x12345678);
        EXPECT_TRUE(app->SendFailed());
        // Only a major number of 5 or more sends the data-word packet. For generation 4 the packet
        // count doesn't move.
        if (profile.major >= 5) {
            ASSERT_EQ(dongle->OutCount(), before + 1);
            EXPECT_EQ(outPackets(*dongle).last(), QStringLiteral("80 03 00 00 12 34 56 78 00 00 00 00 00 00 00 00"));
        } else {
            EXPECT_EQ(dongle->OutCount(), before);
        }
        // Mask 0x1FF with values 0x103 sets outputs 0 and 1 and output 8.
        outputs(0x103, 0x1FF);
        EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::OutputsOnly);
        EXPECT_EQ(dongle->Outputs(), 0x03);
        EXPECT_EQ(dongle->Output8(), 1);
        app.reset();
    }
}

TEST_F(App, SettingsCommandSendsTheReferenceClockOnlyOnOk)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    const std::size_t before = dongle->OutCount();
    // A runner that returns false stands for Cancel: nothing is sent and the document stays
    // unmodified.
    app->SetSettingsSheetRunner([](CTamborApp::SettingsSheetValues&) { return false; });
    app->OnSettings();
    EXPECT_EQ(dongle->OutCount(), before);
    EXPECT_FALSE(app->GetDocument()->IsModified());
    app->SetSettingsSheetRunner([](CTamborApp::SettingsSheetValues& v) {
        // The sheet shows clock index 2 for the stored clock code 0, and index 0 stores clock code
        // 4. OK then marks the document modified and sends one reference-clock packet.
        EXPECT_EQ(v.clockIndex, 2); // clock code 0 = 4 MHz
        EXPECT_TRUE(v.newProtocol);
        v.clockIndex = 0;           // 12 MHz
        v.refClock = 3;
        v.settings.spiType = 2;
        return true;
    });
    app->OnSettings();
    EXPECT_TRUE(app->GetDocument()->IsModified());
    EXPECT_EQ(app->GetSpiSettings().clockCode, 4u);
    EXPECT_EQ(app->GetSpiSettings().spiType, 2u);
    ASSERT_EQ(dongle->OutCount(), before + 1);
    EXPECT_EQ(outPackets(*dongle).last(), QStringLiteral("00 00 58 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

// ---- Reply dispatch and word display ------------------------------------------------------------

TEST_F(App, ReplyDispatch)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start({}, {QStringLiteral("ZelkorPallix")});
    ASSERT_TRUE(waitForVersion());
    // The plug-in's Config view becomes the active view and counts what it receives in its
    // properties.
    CFormView* view = frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Config"));
    ASSERT_NE(view, nullptr);
    app->SetWordLength(16);
    const QString rcvd = pane(StatusPanes::kWordReceived);

    // A status packet goes to the active view only, and shows nothing.
    receive({0x85, 0x21, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(property(view, "statusPackets"), 1);
    EXPECT_EQ(pane(StatusPanes::kWordReceived), rcvd);
    // Outputs-only replies and version-request echoes are ignored.
    receive({0x10, 0x40, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    receive({9, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(property(view, "replies"), 0);
    // A reply of an earlier connection is dropped.
    const std::vector<std::uint8_t> stale{0x10, 0, 0, 0, 0x12, 0x34};
    // The same bytes with a connection number one past the current one count as an earlier
    // connection's reply and are dropped.
    frame()->WindowProc(WM_SPI_DATA, CDongleReader::MakeDataWParam(6, app->Reader().Connection() + 1),
                        reinterpret_cast<LPARAM>(stale.data()));
    EXPECT_EQ(property(view, "replies"), 0);

    // An SPI reply to the view's word: shown, lamps lit, the views get the bits.
    oweReply(*app, 16);
    receive({0x10, 0x00, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x1234"));
    EXPECT_EQ(property(view, "replies"), 1);
    EXPECT_EQ(property(view, "lastReplyBits"), 16);
    const QByteArray bits = view->property("lastReply").toByteArray();
    // The view gets one element per bit, least significant first, and the word bar's received
    // lamps match the same bits of 0x1234.
    for (int i = 0; i < 16; ++i) {
        const bool on = (0x1234 >> i) & 1;
        EXPECT_EQ(bits.at(i), on ? 1 : 0) << i;
        EXPECT_EQ(drawnWordBar()->receivedCell(i)->IsSet(), on) << i;
    }
    // Codes above 144 reach the views clamped, with every element they may read.
    app->SetWordLength(200);
    oweReply(*app, 200);
    std::vector<std::uint8_t> long200(32, 0x01);
    long200[0] = 200; // the length the dongle echoes
    receive(long200);
    EXPECT_EQ(property(view, "lastReplyBits"), 144);
    // A 48-bit word: 40 lamps, twelve digits.
    app->SetWordLength(48);
    oweReply(*app, 48);
    receive({0x30, 0x00, 0, 0, 0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0xFFEEDDCCBBAA"));
    EXPECT_TRUE(drawnWordBar()->receivedCell(39)->IsSet()); // bit 39 of 0xFFEEDDCCBBAA
    // A hidden word bar gets no lamps; the text still changes.
    frame()->wordBarDock()->hide();
    app->SetWordLength(16);
    oweReply(*app, 16);
    receive({0x10, 0x00, 0, 0, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x0000"));
    EXPECT_TRUE(drawnWordBar()->receivedCell(1)->IsSet()); // still bit 1 of ...BBAA
}

namespace {
// A view that, inside its reply handler, lets the next reply in (as a box opened there would).
class NestingView : public CFormView
{
public:
    // Set by the test to run one more reply from inside the handler, as a message box opened there
    // would.
    std::function<void()> nested;
    std::vector<std::uint8_t> before, after;

    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override
    {
        // The low byte of WPARAM is the bit count, and LPARAM points at one element per bit.
        const int n = int(wParam & 0xFF);
        if (n == 0 || !nested)
            return 0;
        const auto* bits = reinterpret_cast<const std::uint8_t*>(lParam);
        before.assign(bits, bits + n);
        // `nested` is moved out and cleared before it runs, so the nested reply's own call to this
        // handler returns at once.
        auto next = std::move(nested);
        nested = nullptr;
        next();
        // A copy taken after the nested reply is handled shows whether that reply wrote over this
        // one's bits.
        after.assign(bits, bits + n);
        return 0;
    }
};
} // namespace

TEST_F(App, AReplysBitsStayWholeWhileTheNextOneIsHandled)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    auto* view = new NestingView;
    frame()->SetActiveView(view);
    app->SetWordLength(16);
    oweReply(*app, 16);
    oweReply(*app, 16);
    // Two replies are owed, and the second arrives while the first is still being handled.
    view->nested = [&] { receive({0x10, 0x00, 0, 0, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); };
    receive({0x10, 0x00, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(view->before.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view->before[std::size_t(i)], (0x1234 >> i) & 1) << i;
    EXPECT_EQ(view->after, view->before);
}

TEST_F(App, VersionRepliesSelectTheGeneration)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    EXPECT_FALSE(frame()->wordBar()->spi0()->isHidden());
    const QString sent = pane(StatusPanes::kWordSent);
    // A version reply of major 4 switches to the old generation and hides the word bar's port
    // choice. Major 5 switches back. Neither changes the sent-word pane.
    receive({0xFA, 4, 2, 9});
    EXPECT_FALSE(app->NewProtocol());
    EXPECT_EQ(app->FirmwareMajor(), 4);
    EXPECT_TRUE(frame()->wordBar()->spi0()->isHidden());
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 4.2.9"));
    receive({0xFA, 5, 4, 1});
    EXPECT_TRUE(app->NewProtocol());
    EXPECT_EQ(frame()->FirmwareRecord, (std::array<std::uint8_t, 5>{0x80, 0xFA, 5, 4, 1}));
    EXPECT_EQ(pane(StatusPanes::kWordSent), sent);
}

TEST_F(App, VersionRepliesShowTheGenericViewsControls)
{
    start();
    // Stands in for the generic view's port and ADC controls, found by their names.
    CFormView view;
    const QStringList port{"spi0", "spi1"};
    const QStringList adc{"readAdc", "readAdcContinuously", "adcValue", "adcChannel", "adcChannelLabel"};
    for (const QString& name : port + adc) {
        auto* w = new QWidget(&view);
        w->setObjectName(name);
        // Port radios start shown here, so that the test sees the frame never shows them but
        // does hide them for an old dongle.
        w->setHidden(!port.contains(name));
    }
    auto shown = [&](const QStringList& names) {
        int n = 0;
        for (const QString& name : names)
            n += view.findChild<QWidget*>(name)->isHidden() ? 0 : 1;
        return n;
    };
    frame()->m_viewCache.insert(CMainFrame::keySingleCommand(), &view);
    struct Row
    {
        int major;
        bool marker;
        int port, adc;
    };
    // The view's own port radios are never shown (the word bar carries the port choice); the
    // ADC controls appear with a new-generation dongle and the marker file only.
    const Row rows[] = {{5, false, 2, 0}, {5, true, 2, 5}, {4, true, 0, 0}, {6, true, 0, 5}};
    for (const Row& r : rows) {
        // The marker file's presence is what the rows switch on. It is created empty, or removed
        // for the first row.
        const QString marker = AppPaths::mapDriveC(u"C:\\TamborShowAdc.txt");
        if (r.marker) {
            QFile f(marker);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(marker);
        }
        receive({0xFA, std::uint8_t(r.major), 0, 0});
        EXPECT_EQ(shown(port), r.port) << r.major << r.marker;
        EXPECT_EQ(shown(adc), r.adc) << r.major << r.marker;
        // The word bar's second port button is hidden exactly when the major number is below 5.
        EXPECT_EQ(frame()->wordBar()->spi1()->isHidden(), r.major < 5);
    }
    frame()->m_viewCache.remove(CMainFrame::keySingleCommand());
}

TEST_F(App, WordSentDisplayAndForwarding)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start({}, {QStringLiteral("ZelkorPallix")});
    ASSERT_TRUE(waitForVersion());
    // The user clicks the plug-in's group in the device tree.
    CViewTree* tree = frame()->fileView()->tree();
    QTreeWidgetItem* pallix = tree->findItems(QStringLiteral("Pallix"), Qt::MatchExactly).value(0);
    ASSERT_NE(pallix, nullptr);
    pallix->setExpanded(true);
    QTreeWidgetItem* config = CViewTree::FindTreeItem(QStringLiteral("Config"), pallix);
    ASSERT_NE(config, nullptr);
    // The click needs a window on screen, so the test waits until the frame is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    clickTreeItem(tree, config);
    CFormView* view = frame()->GetActiveView();
    ASSERT_STREQ(view->metaObject()->className(), "CTestPluginView");
    EXPECT_EQ(view->property("record").toByteArray(), QByteArray("\x80\xFA\x05\x04\x07", 5));
    // The plug-in's word goes through the host callback to the dongle and back to the view.
    const int repliesBefore = property(view, "replies");
    bool sent = false;
    // `sendWord` is the test plug-in's slot. It sends 12 bits of 0xABC through the host callback
    // and returns whether the send succeeded.
    QMetaObject::invokeMethod(view, "sendWord", Q_RETURN_ARG(bool, sent), Q_ARG(int, 12), Q_ARG(qulonglong, 0xABC));
    EXPECT_TRUE(sent);
    EXPECT_EQ(pane(StatusPanes::kWordSent), QStringLiteral("Word Sent: 0xAB0C"));
    EXPECT_EQ(property(view, "wordsSent"), 1);
    // Bit i of 0xABC lights sent lamp i. The reply is awaited, and it has 12 bits.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(drawnWordBar()->sentCell(i)->IsSet(), bool((0xABC >> i) & 1)) << i;
    ASSERT_TRUE(waitUntil([&] { return property(view, "replies") > repliesBefore; }));
    EXPECT_EQ(property(view, "lastReplyBits"), 12);
    EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::Word);
}

TEST_F(App, ANarrowWindowScrollsTheViewAndKeepsTheDeviceTreeUsable)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    frame()->resize(700, 600);
    CViewTree* tree = frame()->fileView()->tree();
    // The wide generic view must not squeeze the tree until its group names are cut off.
    EXPECT_TRUE(waitUntil([&] { return tree->viewport()->width() >= 150; }, 2000)) << tree->viewport()->width();
    auto* scroll = frame()->findChild<QScrollArea*>(QStringLiteral("ViewScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(waitUntil([&] { return scroll->horizontalScrollBar()->maximum() > 0; }, 2000));
}

// At the first window size the device tree shows every built-in name whole, the roots all
// expanded, also when the window is short enough for the tree to need its scroll bar.
TEST_F(App, TheDeviceTreeStartsWideEnoughForEveryBuiltInName)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    CViewTree* tree = frame()->fileView()->tree();
    // Three roots. All of them are expanded, so every built-in name counts toward the needed
    // width.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
    const QAbstractItemView* view = tree;
    // The width the tree's own column needs for every row it shows.
    const int needed = view->sizeHintForColumn(0);
    const auto whole = [&] { return waitUntil([&] { return tree->viewport()->width() >= needed; }, 2000); };
    EXPECT_TRUE(whole()) << tree->viewport()->width() << " < " << needed;
    // At 400 pixels high the tree needs its vertical scroll bar, which must not take width from
    // the names.
    frame()->resize(frame()->width(), 400);
    ASSERT_TRUE(waitUntil([&] { return tree->verticalScrollBar()->isVisible(); }));
    EXPECT_TRUE(whole()) << tree->viewport()->width() << " < " << needed << " beside the scroll bar";
}

TEST_F(App, ViewMessagesChangeTheSettings)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    // The low byte of 0x118 is 24, the word length, and 3 is the SPI type. The pulse-width message
    // keeps only the low byte, so 0x169 gives 0x69.
    PostMessage(frame(), WM_SET_WORD_FORMAT, 0x118, 3); // low byte 24
    PostMessage(frame(), WM_SET_START_PULSE_WIDTH, 0x169, 0);
    PostMessage(frame(), WM_SELECT_SPI_PORT, 1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->CurrentFrameLength(), 24);
    EXPECT_EQ(app->GetSpiSettings().wordLength, 24u);
    EXPECT_EQ(app->GetSpiSettings().spiType, 3u);
    // With 24 bits, sent lamp 23 is shown and lamp 24 is hidden.
    EXPECT_FALSE(frame()->wordBar()->sentCell(23)->isHidden());
    EXPECT_TRUE(frame()->wordBar()->sentCell(24)->isHidden());
    EXPECT_EQ(app->Writer().StartPulseWidth(), 0x69);
    EXPECT_EQ(app->SpiPort(), 1);
    // A length between 145 and 240 changes the frame length only.
    PostMessage(frame(), WM_SET_WORD_FORMAT, 150, 0);
    // Port 2 leaves the selected port at 0.
    PostMessage(frame(), WM_SELECT_SPI_PORT, 2, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->CurrentFrameLength(), 150);
    EXPECT_EQ(app->GetSpiSettings().wordLength, 24u);
    EXPECT_EQ(app->SpiPort(), 0);
    // The word bar's port buttons.
    frame()->wordBar()->spi1()->click();
    EXPECT_EQ(app->SpiPort(), 1);
}

TEST_F(App, AReaderThatGivesUpIsTakenAsARemoval)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    notes.clear();
    // Twenty failed reads make the reader give up. The application takes this as an unplug, with
    // the disconnect notice and state 1.
    dongle->FailNextReads(20);
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 1; }));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The SPI dongle was disconnected")});
    EXPECT_FALSE(app->Reader().IsRunning());
}

// ---- View cache and switching -------------------------------------------------------------------

TEST_F(App, ViewsAreCreatedOnceAndToldTheFirmware)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start({}, {QStringLiteral("ZelkorPallix")});
    CFormView* generic = frame()->GetActiveView();
    // Before the version reply the record is all zero.
    CFormView* micro = frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
    ASSERT_NE(micro, nullptr);
    EXPECT_EQ(frame()->GetActiveView(), micro);
    EXPECT_EQ(property(micro, "initialUpdates"), 1);
    EXPECT_EQ(micro->property("record").toByteArray(), QByteArray(5, 0));
    EXPECT_EQ(micro->GetDocument(), app->GetDocument());
    ASSERT_TRUE(waitForVersion());

    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Single Command")), generic);
    EXPECT_FALSE(micro->isVisible());
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Micro Code")), micro);
    EXPECT_EQ(property(micro, "initialUpdates"), 1);
    // Two records have reached the view: the all-zero one when it was created and the version's
    // afterwards. Showing it again from the cache adds no initial update.
    EXPECT_EQ(property(micro, "records"), 2);
    EXPECT_EQ(micro->property("record").toByteArray(), QByteArray("\x80\xFA\x05\x04\x07", 5));
    // The cache key is the group name followed by the view name.
    EXPECT_TRUE(frame()->m_viewCache.contains(QStringLiteral("PallixMicro Code")));
    // A group whose class is the active view's keeps that view.
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Chan_Setup")), micro);
    EXPECT_FALSE(frame()->m_viewCache.contains(QStringLiteral("PallixChan_Setup")));
    EXPECT_EQ(property(micro, "records"), 2);
    // A view that cannot be created: the old one stays, nothing is cached.
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Broken")), nullptr);
    EXPECT_EQ(frame()->GetActiveView(), micro);
    EXPECT_FALSE(frame()->m_viewCache.contains(QStringLiteral("PallixBroken")));
    // No view for the pair: the old one stays.
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Pallix"), QStringLiteral("Unmapped")), nullptr);
    EXPECT_EQ(frame()->GetActiveView(), micro);
    EXPECT_TRUE(micro->isVisible());
}

TEST_F(App, DorrinCaptionsAndBuiltInWordLength)
{
    start({}, {QStringLiteral("ZelkorDorrin")});
    CSpiWordBar* bar = frame()->wordBar();
    ASSERT_NE(frame()->ShowDeviceView(QStringLiteral("Dorrin"), QStringLiteral("Config")), nullptr);
    // The Dorrin view replaces some received-lamp captions with its own two-line labels. Others
    // keep the bit number.
    EXPECT_EQ(bar->receivedCell(0)->GetWindowText(), QStringLiteral("Do\r\n0"));
    EXPECT_EQ(bar->receivedCell(22)->GetWindowText(), QStringLiteral("L01\r\n-G"));
    EXPECT_EQ(bar->receivedCell(18)->GetWindowText(), QStringLiteral("18"));
    EXPECT_EQ(bar->receivedCell(35)->GetWindowText(), QStringLiteral("35"));
    // The built-in family forces 16 bits even for a group it does not know; captions reset.
    app->SetWordLength(32);
    // Caddox belongs to the built-in family. Even for an unknown group it forces a 16-bit word,
    // resets the captions and sets the other-chip flag. Brenlow clears the flag.
    frame()->ShowDeviceView(QStringLiteral("Caddox"), QStringLiteral("No Such Group"));
    EXPECT_EQ(bar->receivedCell(22)->GetWindowText(), QStringLiteral("22"));
    EXPECT_EQ(app->CurrentFrameLength(), 16);
    EXPECT_EQ(app->GetSpiSettings().wordLength, 16u);
    EXPECT_EQ(frame()->m_otherChip, 1);
    EXPECT_TRUE(bar->sentCell(16)->isHidden());
    frame()->ShowDeviceView(QStringLiteral("Brenlow"), QStringLiteral("No Such Group"));
    EXPECT_EQ(frame()->m_otherChip, 0);
}

TEST_F(App, EveryWordBarCaptionShowsWhole)
{
    start({}, {QStringLiteral("ZelkorDorrin")});
    CSpiWordBar* bar = frame()->wordBar();
    // Checks that no caption is cut off, that all lamps have the first lamp's size, and that a
    // 32-bit word bar needs at most 1024 pixels. It runs under bit numbers, under Dorrin's
    // captions and under bit numbers again.
    auto expectWhole = [&](const char* when) {
        const QSize lamp = bar->sentCell(0)->size();
        for (int i = 0; i < CSpiWordBar::kBits; ++i) {
            for (CColorStatic* cell : {bar->sentCell(i), bar->receivedCell(i)}) {
                const QString overflow = captionOverflow(cell);
                EXPECT_TRUE(overflow.isEmpty()) << when << ", bit " << i << ": " << overflow.toStdString();
                // The rows stay even.
                EXPECT_EQ(cell->size(), lamp) << when << ", bit " << i;
            }
        }
        // A 32-bit word still fits a window 1024 pixels wide.
        bar->SetWordLength(32);
        EXPECT_LE(bar->minimumSizeHint().width(), 1024) << when;
    };
    expectWhole("bit numbers");
    ASSERT_NE(frame()->ShowDeviceView(QStringLiteral("Dorrin"), QStringLiteral("Config")), nullptr);
    ASSERT_EQ(bar->receivedCell(27)->GetWindowText(), QStringLiteral("Tran\r\n-G"));
    expectWhole("Dorrin captions");
    frame()->ShowDeviceView(QStringLiteral("Brenlow"), QStringLiteral("No Such Group"));
    ASSERT_EQ(bar->receivedCell(27)->GetWindowText(), QStringLiteral("27"));
    expectWhole("bit numbers again");
}

TEST_F(App, BuiltInOffOnViewIsRelabelledForTheOtherChip)
{
    start();
    const QString group = QStringLiteral("OFF/ON Control & Rev #");
    // Counts the cells of a view whose caption equals `text`.
    auto captions = [](CFormView* view, const QString& text) {
        int n = 0;
        for (CColorStatic* cell : view->findChildren<CColorStatic*>())
            n += cell->GetWindowText() == text ? 1 : 0;
        return n;
    };
    CFormView* view = frame()->ShowDeviceView(QStringLiteral("Brenlow"), group);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "CBrenlowOffOnPower");
    // The number of "x" cells before relabelling. Caddox adds four to it and removes the IGN2
    // caption. Going back to Brenlow restores the count.
    const int unused = captions(view, QStringLiteral("x")); // bits the chip does not use
    EXPECT_EQ(captions(view, QStringLiteral("IGN2\r\n0/1")), 1);
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Caddox"), group), view);
    EXPECT_EQ(captions(view, QStringLiteral("x")), unused + 4);
    EXPECT_EQ(captions(view, QStringLiteral("IGN2\r\n0/1")), 0);
    // The same cached view object serves both groups, so no Caddox key is added.
    EXPECT_FALSE(frame()->m_viewCache.contains(QStringLiteral("Caddox") + group));
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Brenlow"), group), view);
    EXPECT_EQ(captions(view, QStringLiteral("x")), unused);
    EXPECT_EQ(captions(view, QStringLiteral("INJ2\r\nOff/On")), 1);
}

TEST_F(App, DaisyChainReconnectsWideOncePerConnection)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start({}, {QStringLiteral("ZelkorJorvane")});
    ASSERT_TRUE(waitForVersion());
    // The reader starts at 16 bytes per transfer. The Daisy Chain view reconnects it at 32 bytes,
    // silently, and sends one more version request.
    EXPECT_EQ(app->Reader().TransferSize(), 16);
    const int versionRequests = int(outPackets(*dongle).count(kVersionRequest));
    notes.clear();
    CFormView* chain = frame()->ShowDeviceView(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(app->Reader().TransferSize(), 32);
    EXPECT_EQ(frame()->m_wideReconnectDone, 1);
    EXPECT_TRUE(notes.texts().isEmpty()); // silent: no "connected" notice
    EXPECT_EQ(chain->property("record").toByteArray(), QByteArray("\x80\xFA\x05\x04\x07", 5));
    EXPECT_EQ(outPackets(*dongle).count(kVersionRequest), versionRequests + 1);
    ASSERT_TRUE(waitForVersion());
    frame()->ShowDeviceView(QStringLiteral("Jorvane"), QStringLiteral("Config"));
    // Switching away and back doesn't reconnect again, because the flag stays at 1 for this
    // connection.
    frame()->ShowDeviceView(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    EXPECT_EQ(outPackets(*dongle).count(kVersionRequest), versionRequests + 1);

    // Removal: the notice, the flag cleared and the version forgotten.
    const QString id = app->Reader().DeviceId();
    // Detaching the dongle clears the flag and the five-byte record and reports the removal.
    backend->Detach(dongle);
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 1; }));
    EXPECT_EQ(frame()->m_wideReconnectDone, 0);
    EXPECT_EQ(frame()->FirmwareRecord, (std::array<std::uint8_t, 5>{}));
    EXPECT_TRUE(notes.texts().contains(QStringLiteral("The SPI dongle was disconnected")));
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("USB SPI Dongle Disconnected"));
    // A removal notice while nothing is connected changes nothing.
    notes.clear();
    // A removal notice for the old device path, sent while nothing is connected, gives no notice.
    frame()->OnDeviceChange(DeviceChangeFilter::Event::RemoveComplete,
                            QStringLiteral("\\\\?\\") + id + QStringLiteral("#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}"));
    EXPECT_TRUE(notes.texts().isEmpty());
    // Arrival connects again.
    backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 0; }));
    ASSERT_TRUE(waitForVersion());
}

// ---- Command line and recent file ---------------------------------------------------------------

TEST_F(App, CommandLineDeviceGetsItsMicroCodeViewAndTheList)
{
    // With a list, and with the device name alone: the view is shown and an empty path handed over.
    for (const QStringList& args : {QStringList{QStringLiteral("Pallix"), QStringLiteral("/tmp/list.txt")},
                                    QStringList{QStringLiteral("Pallix")}}) {
        // Each command line gets its own backend and application. The second line has no list, and
        // `args.value(1)` gives the empty path expected then.
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        backend->Attach(SimProfile::Larkspur547());
        start(args, {QStringLiteral("ZelkorPallix")});
        CFormView* view = frame()->GetActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->metaObject()->className(), "CTestPluginView");
        EXPECT_EQ(frame()->CachedView(QStringLiteral("PallixMicro Code")), view);
        // The list is handed to the view later, so the test waits for the view's count to reach
        // one.
        ASSERT_TRUE(waitUntil([&] { return property(view, "commandFiles") == 1; }));
        EXPECT_EQ(view->property("commandFile").toString(), args.value(1));
        QTreeWidgetItem* current = frame()->fileView()->tree()->currentItem();
        ASSERT_NE(current, nullptr);
        // The tree's current item is the Micro Code entry, under an expanded parent.
        EXPECT_EQ(current->text(0), QStringLiteral("Micro Code"));
        EXPECT_TRUE(current->parent()->isExpanded());
        app.reset();
    }
}

TEST_F(App, CommandLineDeviceWithoutPlugInLeavesTheGenericView)
{
    start({QStringLiteral("Quarrow"), QStringLiteral("/tmp/list.txt")});
    EXPECT_EQ(frame()->GetActiveView()->metaObject(), &CTamborView::staticMetaObject);
    QCoreApplication::processEvents();
    // An unknown device name leaves only the generic view in the cache.
    EXPECT_EQ(frame()->m_viewCache.size(), 1);
}

TEST_F(App, RecentFileIsReopenedWhenItExists)
{
    // A document saved with SPI type 3 and word length 24, so that a reopen shows in the
    // application's settings.
    const QString path = TestEnvironment::dataHome() + QStringLiteral("/bench.spi");
    {
        CTamborDoc doc;
        SpiSettings settings;
        settings.spiType = 3;
        settings.clockCode = 2;
        doc.SetSpiSettings(settings);
        doc.SetWordLength(24);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    // A document named on the command line is not opened, whatever happens to the recent one.
    const QString named = TestEnvironment::dataHome() + QStringLiteral("/named.spi");
    // A copy named on the command line. The rows show it is never opened.
    ASSERT_TRUE(QFile::copy(path, named));
    struct Row
    {
        QString stored;
        QString expected;
    };
    // Only an existing recent file is reopened. A missing path or the "<<NONE>>" entry leaves the
    // document unnamed with the defaults: type 0 and frame length 8.
    const Row rows[] = {{path, path},
                        {TestEnvironment::dataHome() + QStringLiteral("/gone.spi"), QString()},
                        {QStringLiteral("<<NONE>>"), QString()}};
    for (const Row& r : rows) {
        AppPaths::settings()->setValue(QStringLiteral("Recent File List/File1"), r.stored);
        start({named});
        EXPECT_EQ(app->GetDocument()->GetPathName(), r.expected) << r.stored.toStdString();
        // What the file holds of the SPI settings reaches the application.
        EXPECT_EQ(app->GetSpiSettings().spiType, r.expected.isEmpty() ? 0u : 3u);
        EXPECT_EQ(app->CurrentFrameLength(), r.expected.isEmpty() ? 8 : 24);
        // A recent file that is gone is passed over without a word.
        EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB to SPI Device was Not Found.")});
        notes.clear();
        app.reset();
    }
}

// ---- Firmware update from the menu --------------------------------------------------------------

TEST_F(App, FirmwareUpdateFromAChosenFile)
{
    auto dongle = backend->Attach(SimProfile::BootLoader());
    // An empty file name answers the open dialog that the missing standard image brings up. The
    // boot loader stays in state 2 with nothing programmed.
    notes.queueFileName(QString()); // the standard image is missing: no file, nothing programmed
    start();
    EXPECT_EQ(app->DongleState(), 2);
    EXPECT_TRUE(dongle->ControlLog().empty());
    EXPECT_TRUE(notes.texts().contains(QStringLiteral("Error in reading the S-Record file required to program the USB SPI "
                                                      "dongle!")));
    // Cancelled dialog: nothing sent, state unchanged.
    notes.clear();
    app->UpdateFirmware();
    EXPECT_TRUE(dongle->ControlLog().empty());
    EXPECT_EQ(app->DongleState(), 2);
    // With no firmware folder the dialog opens in a folder that exists, not on a bogus name.
    const QString folder = app->FirmwareFolder();
    // With the firmware folder pointing at a missing path, the open dialog's starting folder,
    // recorded in the entry's caption, is a directory that exists.
    app->SetFirmwareFolder(firmwareDir.filePath(QStringLiteral("missing")));
    notes.clear();
    app->UpdateFirmware();
    ASSERT_EQ(notes.entries().size(), 1u);
    EXPECT_EQ(notes.entries().front().kind, RecordingNotifier::Kind::OpenFile);
    EXPECT_TRUE(QFileInfo(notes.entries().front().caption).isDir()) << notes.entries().front().caption.toStdString();
    app->SetFirmwareFolder(folder);
    // A bad file: its message, nothing programmed.
    const QString bad = firmwareDir.filePath(QStringLiteral("bad.s19"));
    // The 'G' is not a hex digit, so reading the line gives the stop-icon hex notice followed by
    // the S-record error.
    writeLines(bad, {QStringLiteral("S1077040010G030470")});
    notes.clear();
    notes.queueFileName(bad);
    app->UpdateFirmware();
    EXPECT_EQ(notes.texts(), (QStringList{QStringLiteral("Invalid Hex Number!"),
                                          QStringLiteral("Error in reading the S-Record file required to program the USB "
                                                         "SPI dongle!")}));
    for (const RecordingNotifier::Entry& e : notes.entries())
        if (e.text == QLatin1String("Invalid Hex Number!"))
            EXPECT_EQ(e.icon, NoticeIcon::Stop);
    EXPECT_TRUE(dongle->ControlLog().empty());
    // A good one: erased, programmed, and after a replug the new firmware runs.
    const QString good = firmwareDir.filePath(QStringLiteral("fw.s19"));
    writeLines(good, sRecordLines(0x7200, {1, 2, 3, 4}));
    notes.clear();
    notes.queueFileName(good);
    app->UpdateFirmware();
    const auto control = dongle->ControlLog();
    ASSERT_EQ(control.size(), 63u);
    EXPECT_EQ(control.back().request, 0x81);
    EXPECT_EQ(control.back().value, 0x7200);
    // The test expects this image byte to be the low eight bits of 1+2+3+4 plus 251 bytes of 0xFF:
    // 10 + 64005 = 64015, whose low byte is 0x0F.
    EXPECT_EQ(app->Image()[0xEA00], std::uint8_t(1 + 2 + 3 + 4 + 0xFF * (0xFF - 4)));
    EXPECT_EQ(notes.texts().last(), QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle "
                                                   "from your computer and reconnect it to activate the new firmware."));
    // After a replug the programmed dongle reports version 2.0.0 and is connected as operational.
    auto replugged = backend->Replug(dongle);
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 0 && app->FirmwareMajor() != 0; }));
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 2.0.0"));
}

// An update takes no input from the user, as a download does: a settings file dropped on the
// window while the flash is erased, or between the two steps of a boot-loader update, is not
// opened, then or later (its settings would go to the writer in the middle of the update). The
// same drop once the update is over opens the file.
TEST_F(App, AFileDroppedDuringAFirmwareUpdateIsNotOpened)
{
    auto dongle = backend->Attach(SimProfile::Gen1());
    const QString firmware = firmwareDir.filePath(QStringLiteral("fw.s19"));
    ASSERT_TRUE(startWithFirmwareImage(firmware));
    struct Update
    {
        const char* what;
        std::function<void()> run;
        std::size_t requests; // what it asks of the dongle in all
    };
    // A firmware update makes 62 erases and one program request for the one-block image. A
    // boot-loader update makes two requests.
    const Update updates[] = {
        {"firmware update", [&] { notes.queueFileName(firmware); app->UpdateFirmware(); }, 62 + 1},
        {"boot loader update", [&] { app->UpdateBootLoader(); }, 2},
    };
    QStatusBar* statusBar = frame()->statusBar();
    // The drop point is the status bar's centre, in frame coordinates.
    const QPoint dropAt = statusBar->mapTo(frame(), statusBar->rect().center());
    for (const Update& update : updates) {
        SCOPED_TRACE(update.what);
        const QString settings = firmwareDir.filePath(update.what + QStringLiteral(".spi"));
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(SpiConfigFile::write(SpiDocumentContent(), app->GetSpiSettings(), 16, {}));
        }
        const QString pathBefore = app->GetDocument()->GetPathName();
        const std::size_t before = dongle->ControlLog().size();
        // The user drops the file once the update has asked the dongle for something.
        std::optional<std::size_t> requestsAtDrop;
        bool taken = false;
        QTimer user;
        // A zero-interval timer fires each time the update lets the event loop run. It drops the
        // file once, after the update's first request.
        QObject::connect(&user, &QTimer::timeout, [&] {
            const std::size_t requests = dongle->ControlLog().size() - before;
            if (requestsAtDrop || requests == 0)
                return;
            requestsAtDrop = requests;
            taken = dropFileOnWindow(frame(), dropAt, settings);
        });
        user.start(0);
        notes.clear();
        update.run();
        user.stop();
        QCoreApplication::processEvents();
        // The update finished all its requests, the drop came in the middle, and neither the
        // window nor the document took the file.
        ASSERT_EQ(dongle->ControlLog().size() - before, update.requests);
        ASSERT_TRUE(requestsAtDrop) << "the update never let the window run";
        EXPECT_LT(*requestsAtDrop, update.requests) << "the drop came after the update";
        EXPECT_FALSE(taken) << "the window took the drop";
        EXPECT_EQ(app->GetDocument()->GetPathName(), pathBefore) << "the dropped file was opened";
        ASSERT_FALSE(notes.texts().isEmpty());
        EXPECT_TRUE(notes.texts().last().contains(QStringLiteral("programmed sucessfully"))) << notes.texts().last().toStdString();

        // The same drop after the update is accepted and opens the file under its absolute path.
        EXPECT_TRUE(dropFileOnWindow(frame(), dropAt, settings));
        EXPECT_EQ(app->GetDocument()->GetPathName(), QFileInfo(settings).absoluteFilePath());
    }
}

// Closing the window during a firmware update ends it between two requests, as it ends a
// download: nothing more is asked of the dongle, no box tells of it, and the progress display
// goes.
TEST_F(App, ClosingTheWindowDuringAFirmwareUpdateEndsItBetweenTwoRequests)
{
    auto dongle = backend->Attach(SimProfile::Gen1());
    const QString firmware = firmwareDir.filePath(QStringLiteral("fw.s19"));
    ASSERT_TRUE(startWithFirmwareImage(firmware));
    bool closed = false;
    QObject::connect(frame(), &CMainFrame::closed, [&] { closed = true; });
    std::optional<std::size_t> requestsAtClose;
    QTimer user;
    // The close is delivered once the fifth request has gone out, while the update is still
    // running.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (requestsAtClose || dongle->ControlLog().size() < 5)
            return;
        requestsAtClose = dongle->ControlLog().size();
        // The window's close button, as the window system delivers it.
        QCloseEvent close;
        // Marked spontaneous and sent to the window handle, the close event reaches the frame the
        // way the window system's close button does.
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::instance()->notify(frame()->windowHandle(), &close);
    });
    user.start(0);
    notes.clear();
    notes.queueFileName(firmware);
    app->UpdateFirmware();
    user.stop();
    ASSERT_TRUE(requestsAtClose);
    EXPECT_TRUE(closed);
    // No request follows the close, no message box reports it, and both progress panes are
    // collapsed to zero width.
    EXPECT_EQ(dongle->ControlLog().size(), *requestsAtClose) << "requests went out after the close";
    for (const RecordingNotifier::Entry& e : notes.entries())
        EXPECT_NE(e.kind, RecordingNotifier::Kind::MessageBox) << e.text.toStdString();
    EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgress), 0);
    EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgressText), 0);
}

TEST_F(App, FirmwareUpdateOutcomesEachEndWithOneMessageAndNoProgressDisplay)
{
    const QString programmedOk = QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle "
                                                "from your computer and reconnect it to activate the new firmware.");
    const QString data = firmwareDir.filePath(QStringLiteral("fw.s19"));
    writeLines(data, sRecordLines(0x7200, {1, 2, 3, 4}));
    const QString empty = firmwareDir.filePath(QStringLiteral("empty.s19"));
    writeLines(empty, sRecordLines(0x7000, {})); // S0 and S9 only
    struct Row
    {
        const char* name;
        QString file;
        // Rows stand for success, an image with no flash data, erase requests that hang and a
        // stalled program request. Each row expects exactly one message box.
        bool controlHangs;       // every vendor request times out
        std::uint8_t failedRequest;
        QString message;
        std::size_t erases, programs;
    };
    const std::vector<Row> rows = {
        {"programmed", data, false, 0, programmedOk, 62, 1},
        {"no data records", empty, false, 0, nothingForTheFlash(empty), 0, 0},
        {"erase fails", data, true, 0,
         QStringLiteral("Remove and reinsert the USB SPI dongle to continue the firmware update process."), 1, 0},
        // The stalled block request never reaches the dongle's log.
        {"program fails", data, false, 0x81, QStringLiteral("Error programming the USB SPI dongle flash."), 62, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend = std::make_shared<SimBackend>();
        auto dongle = backend->Attach(SimProfile::BootLoader());
        // The wrapper hides no endpoint (0). When `failedRequest` is set, every vendor request of
        // that number stalls.
        UsbBackend::Install(std::make_shared<EndpointHidingBackend>(backend, 0xFFFF, 0, row.failedRequest));
        notes.queueFileName(QString()); // the standard image is missing
        start();
        ASSERT_EQ(app->DongleState(), 2);
        ASSERT_TRUE(dongle->ControlLog().empty());
        // With hanging control requests, only the first erase is logged before the update stops.
        dongle->SetControlHang(row.controlHangs);
        notes.clear();
        notes.queueFileName(row.file);
        app->UpdateFirmware();
        QStringList messages;
        for (const RecordingNotifier::Entry& e : notes.entries())
            if (e.kind == RecordingNotifier::Kind::MessageBox)
                messages << e.text;
        EXPECT_EQ(messages, QStringList{row.message});
        std::size_t erases = 0, programs = 0;
        for (const auto& c : dongle->ControlLog()) {
            erases += c.request == 0x82 ? 1 : 0;
            programs += c.request == 0x81 ? 1 : 0;
        }
        EXPECT_EQ(erases, row.erases);
        EXPECT_EQ(programs, row.programs);
        EXPECT_EQ(app->DongleState(), 2);
        // A refused image never brings the bar up.
        if (row.erases > 0) {
            EXPECT_EQ(frame()->panes().progress()->value(), 0);
        }
        EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgress), 0);
        EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgressText), 0);
        EXPECT_EQ(frame()->panes().text(StatusPanes::kProgressText), QString());
        app.reset();
        notes.clear();
    }
}

// The flash is erased whole before anything is programmed: an image with no data for it is
// refused before a word or a request goes out, and the dongle keeps its firmware.
TEST_F(App, AnImageWithNoDataForTheFlashIsRefusedBeforeAnythingIsSent)
{
    auto dongle = backend->Attach(SimProfile::Gen1());
    start();
    ASSERT_TRUE(waitForVersion());
    struct Row
    {
        const char* name;
        QStringList lines;
    };
    // Each image lacks data between 0x7000 and 0xEBFF. Each is refused with one notice before any
    // word or control request goes out, and the dongle stays out of update mode.
    const Row rows[] = {
        {"empty file", {}},
        {"S0 and S9 only", sRecordLines(0x7000, {})},
        {"data only below the flash", sRecordLines(0x6FC0, std::vector<std::uint8_t>(64, 0x11))},
        {"data only above the flash", sRecordLines(0xEC00, std::vector<std::uint8_t>(64, 0x22))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = firmwareDir.filePath(QStringLiteral("nothing.s19"));
        ASSERT_TRUE(writeLines(path, row.lines));
        const std::size_t words = dongle->OutCount();
        notes.clear();
        notes.queueFileName(path);
        app->UpdateFirmware();
        EXPECT_EQ(notes.texts(), QStringList{nothingForTheFlash(path)});
        EXPECT_TRUE(dongle->ControlLog().empty());
        EXPECT_EQ(dongle->OutCount(), words);
        EXPECT_FALSE(dongle->InUpdateMode());
        EXPECT_EQ(app->DongleState(), 0);
    }

    // Data across either end of the flash: every erase, then only the two blocks inside it that
    // hold data, each as the image has it.
    std::vector<std::uint8_t> low(32), high(16);
    for (std::size_t i = 0; i < low.size(); ++i)
        low[i] = std::uint8_t(i + 1);
    for (std::size_t i = 0; i < high.size(); ++i)
        high[i] = std::uint8_t(0xA0 + i);
    const QString edges = firmwareDir.filePath(QStringLiteral("edges.s19"));
    ASSERT_TRUE(writeLines(edges, sRecordLines(0x6FF0, low) + sRecordLines(0xEBF0, high)));
    notes.clear();
    notes.queueFileName(edges);
    app->UpdateFirmware();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the "
                                                        "dongle from your computer and reconnect it to activate the new "
                                                        "firmware.")});
    const auto control = dongle->ControlLog();
    ASSERT_EQ(control.size(), 62u + 2u);
    for (std::size_t i = 0; i < 62; ++i) {
        EXPECT_EQ(control[i].request, 0x82);
        EXPECT_EQ(control[i].value, 0x7000 + 0x200 * i);
        EXPECT_EQ(control[i].index, 0xEBFF);
    }
    // The block at 0x7000 holds low bytes 16 to 31 followed by 48 bytes of 0xFF padding.
    std::vector<std::uint8_t> first(low.begin() + 16, low.end());
    first.resize(64, 0xFF);
    // The block at 0xEBC0 holds 48 bytes of 0xFF followed by the 16 high bytes, and ends at index
    // 0xEC00.
    std::vector<std::uint8_t> last(48, 0xFF);
    last.insert(last.end(), high.begin(), high.end());
    EXPECT_EQ(control[62].request, 0x81);
    EXPECT_EQ(control[62].value, 0x7000);
    EXPECT_EQ(control[62].index, 0x7040);
    EXPECT_EQ(control[62].data, first);
    EXPECT_EQ(control[63].request, 0x81);
    EXPECT_EQ(control[63].value, 0xEBC0);
    EXPECT_EQ(control[63].index, 0xEC00);
    EXPECT_EQ(control[63].data, last);
}

TEST_F(App, BootLoaderUpdate)
{
    start();
    notes.clear();
    // Without a dongle the boot-loader update only reports "not detected".
    app->UpdateBootLoader();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The SPI dongle was not detected.")});
    app.reset();

    auto dongle = backend->Attach(SimProfile::BootLoader());
    notes.queueFileName(QString());
    start();
    ASSERT_EQ(app->DongleState(), 2);
    notes.clear();
    app->UpdateBootLoader();
    ASSERT_EQ(notes.entries().size(), 2u);
    const RecordingNotifier::Entry notice = notes.entries().front();
    EXPECT_EQ(notice.kind, RecordingNotifier::Kind::TimedNotice);
    EXPECT_EQ(notice.text, QStringLiteral("Updating USB SPI dongle boot loader"));
    EXPECT_EQ(notice.caption, QStringLiteral("Tambor"));
    EXPECT_EQ(notice.ms, 2000);
    EXPECT_EQ(notes.texts().last(), QStringLiteral("The USB SPI dongle boot loader was programmed sucessfully.  Disconnect "
                                                   "the dongle from your computer and reconnect it to make it operational."));
    const auto control = dongle->ControlLog();
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0].request, 0x88);
    EXPECT_EQ(control[1].request, 0x89);
    // The two requests are 0x88 and 0x89. Request type 0x40 is a vendor request from host to
    // device.
    EXPECT_EQ(control[0].requestType, 0x40);
}

TEST_F(App, RemovalDuringTheFirmwareUpdateWaitsUntilItIsDone)
{
    auto dongle = backend->Attach(SimProfile::BootLoader());
    notes.queueFileName(QString());
    start();
    ASSERT_EQ(app->DongleState(), 2);
    const QString good = firmwareDir.filePath(QStringLiteral("fw.s19"));
    writeLines(good, sRecordLines(0x7200, {1, 2, 3, 4}));
    notes.clear();
    notes.queueFileName(good);
    // The removal arrives while the flash is being erased (the pauses run the event loop).
    const QString id = app->Reader().DeviceId();
    // The removal is queued to arrive during the erase pauses. It is reported only after the
    // success message, and then the state becomes 1.
    QTimer::singleShot(0, app->Notifier(), [&] { Q_EMIT app->Notifier()->removed(id); });
    app->UpdateFirmware();
    EXPECT_EQ(dongle->ControlLog().size(), 63u);
    EXPECT_EQ(notes.texts(),
              (QStringList{QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle from your "
                                          "computer and reconnect it to activate the new firmware."),
                           QStringLiteral("The SPI dongle was disconnected")}));
    EXPECT_EQ(app->DongleState(), 1);
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("USB SPI Dongle Disconnected"));
}

TEST_F(App, UpdateModeIsSetOnlyOnAnOperationalDongleAndOnlyWhenConfirmed)
{
    const QString notDetected = QStringLiteral("The SPI dongle was not detected.");
    const QString confirm = QStringLiteral("Are you sure you want to set the USB SPI dongle to firmare update mode? This "
                                           "operation cannot be undone.");
    start();
    notes.clear();
    // Without a dongle both commands report "not detected".
    EXPECT_FALSE(app->SetFirmwareUpdateMode(true));
    app->UpdateFirmware();
    EXPECT_EQ(notes.texts(), (QStringList{notDetected, notDetected}));
    app.reset();

    auto dongle = backend->Attach(SimProfile::Gen1());
    start();
    ASSERT_TRUE(waitForVersion());
    const std::size_t before = dongle->OutCount();
    // Anything but Yes ends it: nothing sent, still operational.
    notes.clear();
    // Any answer but Yes ends the command: nothing is sent and the state stays 0.
    notes.queueAnswer(NoticeResult::No);
    EXPECT_FALSE(app->SetFirmwareUpdateMode(true));
    EXPECT_EQ(notes.texts(), QStringList{confirm});
    EXPECT_EQ(dongle->OutCount(), before);
    EXPECT_EQ(app->DongleState(), 0);
    // Without asking (the version time-out's path) it goes out at once, with no message.
    notes.clear();
    // Called with `false`, it sets update mode without asking and without a message. The state
    // becomes 2.
    EXPECT_TRUE(app->SetFirmwareUpdateMode(false));
    EXPECT_TRUE(notes.texts().isEmpty());
    EXPECT_EQ(dongle->OutLog().back().kind, SimOutRecord::Kind::UpdateMode);
    EXPECT_EQ(app->DongleState(), 2);
    // Once set it is not set again.
    EXPECT_FALSE(app->SetFirmwareUpdateMode(true));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The USB SPI dongle is already in firmware update mode.")});
    EXPECT_EQ(dongle->OutCount(), before + 1);
}

TEST_F(App, FirmwareUpdateEndToEndThroughTheBootLoader)
{
    // 200 bytes of 0xA5 fill three 64-byte blocks and 8 bytes of a fourth, so the replugged boot
    // loader logs 62 erases and four program requests.
    ASSERT_TRUE(writeLines(firmwareDir.filePath(QStringLiteral("usb_spi_image_v200.s19")),
                           sRecordLines(0x7000, std::vector<std::uint8_t>(200, 0xA5))));
    auto dongle = backend->Attach(SimProfile::Gen1());
    start();
    ASSERT_TRUE(waitForVersion());
    // Update mode, asked first.
    notes.clear();
    EXPECT_TRUE(app->SetFirmwareUpdateMode(true));
    EXPECT_EQ(notes.texts(), (QStringList{
                                 QStringLiteral("Are you sure you want to set the USB SPI dongle to firmare update mode? "
                                                "This operation cannot be undone."),
                                 QStringLiteral("USB SPI dongle firmware update mode has been set.  Select \"Update "
                                                "Firmware\" from the \"USB to SPI Dongle\" menu to update the firmware.")}));
    EXPECT_TRUE(dongle->InUpdateMode());
    EXPECT_EQ(app->DongleState(), 2);
    // Replugged it is a boot loader, which gets the standard image at once.
    notes.clear();
    auto bootLoader = backend->Replug(dongle);
    ASSERT_TRUE(waitUntil([&] { return bootLoader->ControlLog().size() == 62u + 4u; }));
    EXPECT_EQ(notes.texts().last(), QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle "
                                                   "from your computer and reconnect it to activate the new firmware."));
    // After the update the bar's maximum is 61, and its pane is collapsed again.
    EXPECT_EQ(frame()->panes().progress()->maximum(), 61);
    EXPECT_EQ(frame()->panes().paneWidth(StatusPanes::kProgress), 0);
    // Replugged again it runs the new firmware.
    auto programmed = backend->Replug(bootLoader);
    ASSERT_TRUE(waitUntil([&] { return app->DongleState() == 0 && app->FirmwareMajor() != 0; }));
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 2.0.0"));
}

TEST_F(App, LarkspurBoardsAreSentToTheirFolder)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitForVersion());
    notes.clear();
    // For a Larkspur board, the update offers to open the firmware folder instead of programming.
    // A failed open gives its own notice, and nothing is programmed.
    app->UpdateFirmware();
    ASSERT_EQ(notes.count(), 1);
    EXPECT_TRUE(notes.texts().first().startsWith(QStringLiteral("Automatic firmware update using Tambor is not currently "
                                                                "available for the Larkspur board")));
    EXPECT_TRUE(notes.texts().first().endsWith(firmwareDir.path() + QStringLiteral(".\r\n\r\n Do you want to open the "
                                                                                    "firmware folder?")));
    EXPECT_EQ(opened, QStringList{firmwareDir.path()});
    openerResult = false;
    notes.clear();
    app->UpdateFirmware();
    EXPECT_EQ(notes.texts().last(), QStringLiteral("Could not open the firmware folder. Please try to open it manually."));
    EXPECT_TRUE(dongle->ControlLog().empty());
    EXPECT_EQ(app->DongleState(), 0);
}

// ---- Frame ----------------------------------------------------------------------------------------

TEST_F(App, FramePanesMenusAndDocks)
{
    start();
    CMainFrame* f = frame();
    // Before any word, both word panes show the zero word, and the progress pane has zero width.
    EXPECT_EQ(pane(StatusPanes::kWordSent), QStringLiteral("Word Sent: 0x00000000000000"));
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x00000000000000"));
    EXPECT_EQ(StatusPanes::initialFirmwareText(), QStringLiteral("SPI Dongle FW Ver: Unknown      "));
    EXPECT_EQ(f->panes().paneWidth(StatusPanes::kProgress), 0);
    QStringList menus;
    for (QAction* a : f->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Configuration", "&USB to SPI Dongle", "&Help"}));
    EXPECT_EQ(f->wordBarDock()->windowTitle(), QStringLiteral("SPI Words"));
    EXPECT_EQ(f->wordBarDock()->allowedAreas(), Qt::TopDockWidgetArea);
    EXPECT_EQ(f->dockWidgetArea(f->wordBarDock()), Qt::TopDockWidgetArea);
    EXPECT_EQ(f->deviceViewDock()->windowTitle(), QStringLiteral("Device View"));
    EXPECT_EQ(f->dockWidgetArea(f->deviceViewDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(f->explorerPopup()->title(), QStringLiteral("Explorer"));
    EXPECT_EQ(f->editPopup()->title(), QStringLiteral("Edit"));

    // The main window as users see it, kept for the CI artifacts.
    f->resize(1280, 800);
    // The screenshot goes to a folder beside the test binaries. It is created first, because
    // `grab().save` fails on a missing folder.
    QDir().mkpath(QStringLiteral(TEST_BIN_DIR "/../tests/screenshots"));
    const QString shot = QDir::cleanPath(QStringLiteral(TEST_BIN_DIR "/../tests/screenshots/main-window.png"));
    ASSERT_TRUE(f->grab().save(shot));
    std::printf("Main window screenshot: %s\n", qPrintable(shot));
}

TEST_F(App, ApplicationLookIsRemembered)
{
    start();
    auto checked = [&] {
        // The data of the checked look action, or -1 when none is checked. 216 is the default, and
        // the chosen 209 is saved and checked after a restart.
        QAction* a = frame()->lookActions()->checkedAction();
        return a ? a->data().toInt() : -1;
    };
    EXPECT_EQ(checked(), 216);
    for (QAction* a : frame()->lookActions()->actions())
        if (a->data().toInt() == 209)
            a->trigger();
    EXPECT_EQ(AppPaths::settings()->value(QStringLiteral("ApplicationLook")).toInt(), 209);
    app.reset();
    start();
    EXPECT_EQ(checked(), 209);
}

TEST_F(App, ClosingKeepsTheWindowLayoutAndAsksAboutChanges)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    frame()->deviceViewDock()->hide();
    // A modified document: "Cancel" keeps the window open.
    app->GetDocument()->SetModifiedFlag(true);
    // Cancel keeps the modified document's window open. No then closes it without saving.
    notes.queueAnswer(NoticeResult::Cancel);
    EXPECT_FALSE(frame()->close());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(notes.texts().last().startsWith(QStringLiteral("Save changes to")));
    notes.queueAnswer(NoticeResult::No);
    EXPECT_TRUE(frame()->close());
    app.reset();
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    // The device-view dock hidden before closing is still hidden after a restart, while the word
    // bar's dock is shown.
    EXPECT_TRUE(frame()->deviceViewDock()->isHidden());
    EXPECT_FALSE(frame()->wordBarDock()->isHidden());
}

TEST_F(App, HelpCommandTexts)
{
    start();
    notes.clear();
    const QString guide = AppPaths::executableDir() + QStringLiteral("/Documents/Wexmoorguide.pdf");
    // With no guide, help reports that it could not open. With an empty guide and a failing
    // opener, it reports that no PDF program was found.
    ASSERT_FALSE(QFile::exists(guide));
    app->OnHelp();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The Tambor help document could not be opened.  Try reinstalling "
                                                        "Tambor to correct this problem.")});
    QDir().mkpath(QFileInfo(guide).absolutePath());
    QFile(guide).open(QIODevice::WriteOnly);
    notes.clear();
    openerResult = false;
    app->OnHelp();
    EXPECT_EQ(opened, QStringList{guide});
    EXPECT_TRUE(notes.texts().value(0).contains(QStringLiteral("A program capable of opening PDF files was not found")));
    QFile::remove(guide);
    QDir().rmdir(QFileInfo(guide).absolutePath());
}

// ---- The program itself ---------------------------------------------------------------------------

namespace {
// The real program on the simulated dongle, with its transfers traced.
struct SimProgram
{
    QTemporaryDir dir;
    // The trace file that the child program writes its transfers to, inside the temporary folder.
    QString trace = dir.filePath(QStringLiteral("trace.txt"));
    ChildProgram program;

    // True once it runs and the version reply has come back.
    bool Start()
    {
        TestEnvironment::reset();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Selects the simulated backend and the trace file for the child program, and runs it on
        // the offscreen platform.
        env.insert(QStringLiteral("TAMBOR_USB_BACKEND"), QStringLiteral("sim"));
        env.insert(QStringLiteral("TAMBOR_SIM_TRACE"), trace);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TEST_BIN_DIR "/Tambor"), {});
        // Start-up counts as done when exactly one line starting "IN fa " is in the trace, the
        // version reply's packet.
        return program.waitForStarted(10000) &&
               waitUntil([&] { return TraceLines().filter(QRegularExpression(QStringLiteral("^IN fa "))).size() == 1; },
                         20000);
    }
    QStringList TraceLines() const
    {
        QFile f(trace);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        // The trace is read whole on each call and split into non-empty lines. A file that can't
        // be opened yet gives an empty list.
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
} // namespace

TEST(Program, SigtermEndsItLikeFileExit)
{
    SimProgram sim;
    ASSERT_TRUE(sim.Start());
    ChildProgram& program = sim.program;
    // Running, waiting for its user, as when a user's Ctrl+C comes.
    EXPECT_TRUE(program.waitForIdle(20000));
    ::kill(program.processId(), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The outgoing transfers start with the version request and end with the exit frame, and the
    // trace's last line of any kind is that exit frame.
    const QStringList out = sim.TraceLines().filter(QRegularExpression(QStringLiteral("^OUT ")));
    ASSERT_GE(out.size(), 2);
    EXPECT_EQ(out.first(), QStringLiteral("OUT ") + kVersionRequest);
    EXPECT_EQ(out.last(), QStringLiteral("OUT 0e 30 02 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(sim.TraceLines().last().startsWith(QStringLiteral("OUT 0e")));
}

TEST(Program, SigtermDuringTheTearDownStillEndsItCleanly)
{
    SimProgram sim;
    ASSERT_TRUE(sim.Start());
    ChildProgram& program = sim.program;
    // A user who presses Ctrl+C again and again while the program closes: every signal, also
    // those that come while the program tears itself down, must find it ending cleanly.
    const qint64 pid = program.processId();
    QDeadlineTimer deadline(60000);
    bool finished = false;
    // A SIGTERM is sent every millisecond until the program ends or the 60-second deadline passes,
    // so some signals arrive during its tear-down.
    while (!(finished = program.waitForFinished(1)) && !deadline.hasExpired())
        ::kill(pid, SIGTERM);
    ASSERT_TRUE(finished) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(Program, UnknownSimulatorNamesAreRefusedWithTheKnownOnes)
{
    struct Row
    {
        const char* variable;
        const char* value;
        // Each row sets one simulator variable to a value the program must refuse. The program has
        // to exit with a nonzero code, and its error output must name the variable and one
        // accepted name.
        const char* listed; // a name the message must list
    } rows[] = {
        {"TAMBOR_USB_BACKEND", "sim:larkspur999", "larkspur560"},
        {"TAMBOR_SIM_CHIP", "nochip", "lunmark"},
        {"TAMBOR_SIM_FAULTS", "drop:2,melt", "unplug-after:N"},
        {"TAMBOR_SIM_FAULTS", "drop:0", "drop:N"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.variable) + "=" + row.value);
        TestEnvironment::reset();
        ChildProgram program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMBOR_USB_BACKEND"), QStringLiteral("sim"));
        env.insert(QString::fromLatin1(row.variable), QString::fromLatin1(row.value));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TEST_BIN_DIR "/Tambor"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // A program that is still running after 15 seconds is killed, so the row can fail without
        // leaving the process behind.
        const bool finished = program.waitForFinished(15000);
        if (!finished) {
            program.kill();
            program.waitForFinished(5000);
        }
        ASSERT_TRUE(finished) << "the program started instead of refusing";
        EXPECT_NE(program.exitCode(), 0);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String(row.variable))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(row.listed))) << err.toStdString();
    }
}

TEST(Program, SigtermWhileAModalBoxIsOpenStillEndsIt)
{
    // No dongle on the real USB backend: start-up shows "Not Found" and waits for the user.
    TestEnvironment::reset();
    ChildProgram program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the backend variable the program uses the real USB backend. The test expects "Not
    // Found" there, and the program waits in its modal box.
    env.remove(QStringLiteral("TAMBOR_USB_BACKEND"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TEST_BIN_DIR "/Tambor"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Once the box waits for the user (whether the signal comes before or while the box is up,
    // the program must end by itself).
    EXPECT_TRUE(program.waitForIdle(20000));
    ::kill(program.processId(), SIGTERM);
    // A program still running after 20 seconds is killed before the test fails.
    const bool finished = program.waitForFinished(20000);
    if (!finished)
        program.kill();
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
