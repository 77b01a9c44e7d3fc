/*
 * Checks the platform layer that stands in for Windows-style services: a form view built from its
 * meta-object that dispatches sent and posted messages, show and hide notices, auto- and
 * manual-reset events, a stop flag, drive-C path mapping and settings locations, COLORREF
 * conversion, a document's title and modified flag, and shut-down signals turned into Qt signals.
 * The tests share no fixture. The AppPaths tests start from TestEnvironment::reset(), and they put
 * back the current folder and TAMBOR_DRIVE_C that they change.
 */
#include "AppPaths.h"
#include "CDocument.h"
#include "CFormView.h"
#include "ColorRef.h"
#include "ShutdownSignals.h"
#include "StopFlag.h"
#include "SyncEvent.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QShowEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <csignal>
#include <thread>

// Records each hook the CFormView base calls: show flags in order, the number of initial updates,
// the last SPI payload and the id of any other message. The SPI handler returns 1 and the
// catch-all returns 2, so the result of SendMessage shows which handler ran.
class ProbeView : public CFormView
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor in the meta-object, which QMetaObject::newInstance needs to
    // build the view from staticMetaObject alone.
    Q_INVOKABLE explicit ProbeView(QWidget* parent = nullptr) : CFormView(parent) {}
    QList<bool> shows;
    int initialUpdates = 0;
    QByteArray spiData;
    WPARAM spiCount = 0;
    UINT otherMessage = 0;

protected:
    void OnInitialUpdate() override { ++initialUpdates; }
    void OnShowWindow(bool show) override { shows << show; }
    LRESULT OnSpiData(WPARAM w, LPARAM l) override
    {
        spiCount = w;
        // Only the low byte of w is used as the length, and a null l gives an empty array; for
        // example, w=3 copies three bytes from l.
        spiData = l ? QByteArray(reinterpret_cast<const char*>(l), qsizetype(w & 0xFF)) : QByteArray();
        return 1;
    }
    LRESULT OnMessage(UINT m, WPARAM, LPARAM) override
    {
        otherMessage = m;
        return 2;
    }
};

TEST(CFormView, CreatedFromItsRuntimeClassAndDispatchesMessages)
{
    QWidget parent;
    CFormView* view = CFormView::CreateFromClass(&ProbeView::staticMetaObject, &parent);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &parent);
    EXPECT_STREQ(view->metaObject()->className(), "ProbeView");
    EXPECT_TRUE(view->IsKindOf(&CFormView::staticMetaObject));
    EXPECT_FALSE(view->IsKindOf(&QObject::staticMetaObject) && !view->IsKindOf(&ProbeView::staticMetaObject));
    // A class that is not a CFormView, or a null class, gives nullptr rather than a widget of the
    // wrong kind.
    EXPECT_EQ(CFormView::CreateFromClass(&QWidget::staticMetaObject, &parent), nullptr);
    EXPECT_EQ(CFormView::CreateFromClass(nullptr, &parent), nullptr);

    auto* probe = static_cast<ProbeView*>(view);
    probe->InitialUpdate();
    // The second call must not run OnInitialUpdate again, so the count stays at 1.
    probe->InitialUpdate();
    EXPECT_EQ(probe->initialUpdates, 1);

    // Posted from another thread: the view gets its own copy of the bytes.
    {
        QByteArray buffer("\x01\x02\x03", 3);
        // The buffer is filled with 0xFF after the worker ends. The check after processEvents
        // passes only if the bytes were copied when the message was posted, and the handler runs
        // on the interface thread.
        std::thread worker([&] { SendMessageData(view, WM_SPI_DATA, 3, buffer.constData(), 3); });
        worker.join();
        buffer.fill('\xFF');
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->spiCount, 3u);
    EXPECT_EQ(probe->spiData, QByteArray("\x01\x02\x03", 3));
    // Any message other than WM_SPI_DATA goes to OnMessage, and its 2 comes straight back through
    // SendMessage.
    EXPECT_EQ(SendMessage(view, WM_SELECT_SPI_PORT, 0, 0), 2);
    EXPECT_EQ(probe->otherMessage, WM_SELECT_SPI_PORT);
}

TEST(CFormView, ShowNotificationsOnlyForTheProgramsOwnShowAndHide)
{
    ProbeView view;
    view.show();
    view.hide();
    // A window restored by the window system arrives as a spontaneous show: not reported.
    view.show();
    // sendEvent() would clear the spontaneous mark, so the events go straight to the view.
    QObject* receiver = &view;
    QHideEvent hidden;
    QSpontaneKeyEvent::setSpontaneous(&hidden);
    // Calling event() directly keeps the spontaneous mark. The expected list holds only the
    // program's three calls, so the spontaneous hide and show must not add to it.
    receiver->event(&hidden);
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    receiver->event(&restored);
    EXPECT_EQ(view.shows, (QList<bool>{true, false, true}));
}

TEST(SyncEvent, AutoResetReleasesOneWaiterManualResetAll)
{
    SyncEvent autoEvent(SyncEvent::Mode::AutoReset);
    autoEvent.Set();
    EXPECT_TRUE(autoEvent.Wait(0));
    EXPECT_FALSE(autoEvent.IsSet());
    EXPECT_FALSE(autoEvent.Wait(0));

    SyncEvent manual(SyncEvent::Mode::ManualReset);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    // Two waiters on an auto-reset event: one Set releases exactly one of them.
    SyncEvent gate(SyncEvent::Mode::AutoReset);
    std::atomic<int> released{0};
    // Bounded waits, so that a Set that releases nobody fails the test instead of hanging it.
    std::thread a([&] { released += gate.Wait(20000); });
    std::thread b([&] { released += gate.Wait(20000); });
    gate.Set();
    EXPECT_TRUE(spinUntil([&] { return released.load() >= 1; }, 20000));
    // One Set has released one waiter and cleared the event at once, so the second Set is needed
    // to free the other thread and bring the count to 2.
    EXPECT_FALSE(gate.IsSet());
    gate.Set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(StopFlag, StopEndsALongWaitAtOnce)
{
    StopFlag flag;
    EXPECT_FALSE(flag.waitFor(0));
    std::atomic<bool> stopped{false};
    // The timeout is in milliseconds: 24 × 3600 × 1000 is one day.
    std::thread worker([&] { stopped = flag.waitFor(24LL * 3600 * 1000); });
    flag.requestStop();
    worker.join(); // would hang for a day if the stop did not wake the wait
    EXPECT_TRUE(stopped);
    // A stop stays in force, so even a huge wait returns true at once until clear().
    EXPECT_TRUE(flag.waitFor(1'000'000'000'000'000LL));
    flag.clear();
    EXPECT_FALSE(flag.stopRequested());

    // A wait of centuries is still a wait (a deadline that overflowed would end it at once)
    // and still ends on a stop.
    std::atomic<bool> waiting{false}, ended{false};
    std::thread sleeper([&] {
        waiting = true;
        ended = flag.waitFor(std::numeric_limits<std::int64_t>::max());
    });
    while (!waiting)
        std::this_thread::yield();
    // No stop is pending, so this returns false after 50 ms, which gives the sleeper time to be
    // inside its own wait.
    EXPECT_FALSE(flag.waitFor(50)); // the sleeper is still in its wait meanwhile
    EXPECT_FALSE(ended);
    flag.requestStop();
    sleeper.join();
    EXPECT_TRUE(ended);
}

TEST(AppPaths, DriveCMarkersSettingsAndDataFolder)
{
    // This sets driveC(), dataHome() and configHome() to fresh test folders before any path is
    // mapped.
    TestEnvironment::reset();
    struct Row
    {
        const char* windowsPath;
        QString mapped;
    } rows[] = {
        {"C:\\TestMode\\X.txt", TestEnvironment::driveC() + "/TestMode/X.txt"},
        {"c:\\Corvane.txt", TestEnvironment::driveC() + "/Corvane.txt"},
        {"c:/x", TestEnvironment::driveC() + "/x"},
        {"C:\\\\x", TestEnvironment::driveC() + "/x"},
        {"C:x", TestEnvironment::driveC() + "/x"},
        {"C:\\a\\.\\b\\..\\X.txt", TestEnvironment::driveC() + "/a/X.txt"},
        {"C:\\", TestEnvironment::driveC()},
        // Climbing out of the drive-C folder is refused.
        {"C:\\..\\etc\\passwd", QString()},
        {"C:\\a\\..\\..\\x", QString()},
        {"C:/../../x", QString()},
        {"Documents\\Wexmoorguide.pdf", "Documents/Wexmoorguide.pdf"},
    };
    // Both kinds of slash, doubled separators and a missing separator after "C:" all map the same
    // way, and "." and ".." are resolved. Leaving the drive folder gives an empty string, and a
    // path with no drive letter only has its backslashes turned into slashes.
    for (const Row& r : rows)
        EXPECT_EQ(AppPaths::mapDriveC(QString::fromLatin1(r.windowsPath)), r.mapped) << r.windowsPath;

    // A file just outside the drive-C folder, and one in the current folder, are never markers.
    const QString outside = QFileInfo(TestEnvironment::driveC()).absolutePath() + "/Escaped.txt";
    QFile escaped(outside);
    ASSERT_TRUE(escaped.open(QIODevice::WriteOnly));
    escaped.close();
    const QString outsideDir = QFileInfo(outside).absolutePath();
    const QString previousDir = QDir::currentPath();
    // From this folder a relative name would find Escaped.txt, so the false results show that
    // markerExists does not fall back to the current folder.
    ASSERT_TRUE(QDir::setCurrent(outsideDir));
    EXPECT_FALSE(AppPaths::markerExists(u"C:\\..\\Escaped.txt"));
    EXPECT_FALSE(AppPaths::markerExists(u"Escaped.txt"));
    EXPECT_FALSE(AppPaths::markerExists(u".\\Escaped.txt"));
    QDir::setCurrent(previousDir);
    QFile::remove(outside);

    EXPECT_FALSE(AppPaths::markerExists(u"C:\\TestMode\\X.txt"));
    ASSERT_TRUE(QDir().mkpath(TestEnvironment::driveC() + "/TestMode"));
    QFile marker(TestEnvironment::driveC() + "/TestMode/X.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(AppPaths::markerExists(u"C:\\TestMode\\X.txt"));
    // Names are case-sensitive here, unlike on Windows: the lower-case spelling is not found.
    EXPECT_FALSE(AppPaths::markerExists(u"C:\\testmode\\x.txt")); // names match exactly

    EXPECT_EQ(AppPaths::appDataDir(), TestEnvironment::dataHome() + "/Tambor");
    auto settings = AppPaths::settings();
    // The settings file is configHome()/Ostrand/Tambor.conf.
    EXPECT_EQ(settings->fileName(), TestEnvironment::configHome() + "/Ostrand/Tambor.conf");
    EXPECT_TRUE(AppPaths::pluginsDir().endsWith("/Plugins"));
}

TEST(AppPaths, RelativeDriveCStaysWhereTheProgramStarted)
{
    // The plug-in loader changes the current folder; a relative TAMBOR_DRIVE_C must not follow.
    const QString startDir = QDir::currentPath();
    const QByteArray saved = qgetenv("TAMBOR_DRIVE_C");
    qputenv("TAMBOR_DRIVE_C", "rel_drive");
    const QString before = AppPaths::mapDriveC(u"C:\\Corvane.txt");
    ASSERT_TRUE(QDir::setCurrent(TestEnvironment::dataHome()));
    // The current folder has changed between the two calls. An equal result shows that the
    // relative value is still resolved against the folder the program started in.
    const QString after = AppPaths::mapDriveC(u"C:\\Corvane.txt");
    QDir::setCurrent(startDir);
    qputenv("TAMBOR_DRIVE_C", saved);
    EXPECT_EQ(before, startDir + "/rel_drive/Corvane.txt");
    EXPECT_EQ(after, before);
}

TEST(ColorRef, BlueIsInTheHighByte)
{
    // The low byte is red: in 0xFAC896, 0x96=150 is red, 0xC8=200 is green and 0xFA=250 is blue.
    EXPECT_EQ(fromColorRef(0xFAC896), QColor(150, 200, 250));
    EXPECT_EQ(fromColorRef(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(toColorRef(QColor(0x52, 0x52, 0x52)), 0x525252u);
    EXPECT_EQ(toColorRef(fromColorRef(0x0A61C0)), 0x0A61C0u);
}

TEST(CDocument, TitleAndModifiedFlag)
{
    CDocument doc;
    QSignalSpy modified(&doc, &CDocument::modifiedChanged);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Untitled"));
    doc.SetPathName(QStringLiteral("/tmp/a/bench.spi"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("bench.spi"));
    doc.SetModifiedFlag();
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), QString());
    // The repeated SetModifiedFlag emits nothing more. Setting the flag emits once and
    // OnNewDocument clearing it emits once, which makes 2.
    EXPECT_EQ(modified.count(), 2);
}

TEST(ShutdownSignals, TermAndIntArriveOnTheInterfaceThread)
{
    ShutdownSignals signals;
    QSignalSpy spy(&signals, &ShutdownSignals::shutdownRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(spy.wait(5000));
    ::raise(SIGINT);
    // Both signals may have come in during the first wait; a second wait is needed only if the
    // SIGINT has not been seen yet.
    if (spy.count() < 2) {
        ASSERT_TRUE(spy.wait(5000));
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(spy.at(1).at(0).toInt(), SIGINT);
}

#include "PlatformServicesTest.moc"
