// Each fault of TAMBOR_SIM_FAULTS, set in the environment as a user would, with the whole
// application running on the simulated dongle it describes: the program stays responsive,
// says what happened in plain words, keeps what it had and closes cleanly.
#include "CHexEdit.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"
#include "SimFaults.h"
#include "StatusPanes.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const QString kSendFailed = QStringLiteral(
    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.");
const QString kDisconnected = QStringLiteral("USB SPI Dongle Disconnected");
// Asked when the version does not come within its time, at whatever moment that is.
const QString kUpdateOffer = QStringLiteral("The firmware may need to be updated.");

struct FaultCase
{
    const char* faults;
    int words;              // words the user sends, one click each
    int received;           // "Received" lines expected (at most, for an unplug: the last
                            // reply may be in flight when the dongle goes, and is then dropped)
    int sent;               // "Sent" lines at least
    int cut;                // replies that arrived cut short (only their first byte)
    bool sendFails;         // a later send is refused with the send-failure message
    bool dongleGone;        // the dongle pane says it is gone
};

class FaultRun : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        ::setenv("TAMBOR_SIM_FAULTS", GetParam().faults, 1);
        backend = CreateSimBackendFromEnvironment();
        ::unsetenv("TAMBOR_SIM_FAULTS");
        UsbBackend::Install(backend);
        QDir().mkpath(plugins.path() + QStringLiteral("/Plugins"));
        app = std::make_unique<CTamborApp>();
        app->SetPluginFolder(plugins.path() + QStringLiteral("/Plugins"));
        // A write that never completes is given up sooner than the program's 5 s; where writes
        // do complete, however slowly, the program's own bound stays.
        if (QByteArray(GetParam().faults).contains("stall-write"))
            app->Writer().SetWriteWait(20, 10);
        notes.answerWhenAsked(kUpdateOffer, NoticeResult::No);
        ASSERT_TRUE(app->InitInstance({}));
        view = qobject_cast<CTamborView*>(app->GetMainFrame()->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        app.reset();
        UsbBackend::Install(nullptr);
    }
    void click(const QString& name)
    {
        auto* button = view->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What the user was told, less the update offer (which may come at any moment).
    QStringList told() const
    {
        QStringList texts = notes.texts();
        texts.removeIf([](const QString& text) { return text.contains(kUpdateOffer); });
        return texts;
    }
    int lines(const QString& suffix) const
    {
        int n = 0;
        for (const QString& line : view->LogLines())
            n += line.endsWith(suffix);
        return n;
    }

    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend;
    QTemporaryDir plugins;
    std::unique_ptr<CTamborApp> app;
    CTamborView* view = nullptr;
};

} // namespace

TEST_P(FaultRun, TheProgramStaysResponsiveSaysWhatHappenedAndKeepsWhatItHad)
{
    const FaultCase& c = GetParam();
    CTamborDoc* doc = app->GetDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetQuickCommand(QStringLiteral("Mine"), BitVector{1, 0, 1, 1, 0, 0, 1, 0});
    const SpiDocumentContent before = doc->GetContent();
    waitUntil([&] { return app->FirmwareMajor() != 0; }, 3000);

    click(QStringLiteral("length16"));
    click(QStringLiteral("hex"));
    auto* hex = view->findChild<CHexEdit*>(QStringLiteral("hexWord"));
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("C3A5"));
    // The last reply may be in flight when the dongle goes, and is then dropped.
    const int lastCanGo = c.dongleGone && c.received > 0 ? 1 : 0;
    for (int i = 0; i < c.words; ++i) {
        // Every wait on the dongle is bounded (a write by 5 s, a reply by 1 s): a click that
        // took many times that waited without a bound. How long a click takes under faults is
        // WindowStall's figure, not this test's.
        QElapsedTimer clicked;
        clicked.start();
        click(QStringLiteral("sendOnce"));
        EXPECT_LT(clicked.elapsed(), 30000) << "word " << i;
        QCoreApplication::processEvents();
        // A user sees a reply before the next click. On a busy machine the reader can lag
        // behind the clicks, and every reply still on its way when the dongle goes is lost.
        if (c.dongleGone)
            waitUntil([&] { return lines(QStringLiteral(" Received")) >= std::min(i + 1, c.received - lastCanGo); });
    }
    // The replies that come, come; then nothing more is on its way.
    EXPECT_TRUE(waitUntil([&] {
        const int received = lines(QStringLiteral(" Received"));
        return received <= c.received && received >= c.received - lastCanGo;
    })) << lines(QStringLiteral(" Received"));
    EXPECT_EQ(view->LogLines().count(QStringLiteral("0xC3 00 Received")), c.cut);
    if (c.dongleGone)
        EXPECT_TRUE(waitUntil([&] { return app->GetMainFrame()->panes().text(StatusPanes::kFirmware) == kDisconnected; }));
    if (c.sendFails) {
        // A continuous send ends at the first failure, with the one plain message.
        notes.clear();
        click(QStringLiteral("sendContinuously"));
        ASSERT_TRUE(waitUntil([&] { return !view->SendingContinuously(); }, 10000));
        EXPECT_EQ(told(), QStringList{kSendFailed});
    } else {
        EXPECT_FALSE(notes.texts().contains(kSendFailed)) << notes.texts().join(QLatin1Char('|')).toStdString();
    }
    // The update offer, whenever it came, was declined: the dongle was left as it was.
    EXPECT_NE(app->DongleState(), int(CTamborApp::kNeedsProgramming));
    // Nothing the user had is lost: the document and every logged line are still there.
    EXPECT_EQ(doc->GetContent(), before);
    EXPECT_GE(lines(QStringLiteral(" Sent")), c.sent);
    // And the program closes as File > Exit does.
    EXPECT_TRUE(app->GetMainFrame()->close());
    app->ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, FaultRun,
    // stall-write: the version request never went out, so no word goes either; reader-errors:4
    // ends the reader at start-up, as an unplugged dongle.
    ::testing::Values(FaultCase{"drop:3", 6, 4, 6, 0, false, false}, FaultCase{"short:2", 6, 6, 6, 3, false, false},
                      FaultCase{"stall-write", 2, 0, 0, 0, true, false},
                      FaultCase{"unplug-after:3", 5, 3, 3, 0, true, true},
                      FaultCase{"reader-errors:4", 2, 0, 0, 0, true, true},
                      FaultCase{"reader-errors:2", 4, 4, 4, 0, false, false},
                      FaultCase{"drop:2, short:3", 6, 3, 6, 1, false, false},
                      FaultCase{"late:2:300", 6, 6, 6, 0, false, false},
                      FaultCase{"latency:100, drop:3", 6, 4, 6, 0, false, false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        QString name = QString::fromLatin1(info.param.faults);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST(SimFaultsParse, TakesEveryFormAndRefusesTheRest)
{
    ::SimFaults f;
    QString problem;
    ASSERT_TRUE(::SimFaults::Parse(
        QStringLiteral(" drop:3, short:5 ,stall-write,unplug-after:20,reader-errors:4, late:7:250,latency: 60000,"
                       "drop-status:4"),
        &f, &problem));
    EXPECT_EQ(f.dropEvery, 3);
    EXPECT_EQ(f.shortEvery, 5);
    EXPECT_TRUE(f.stallWrites);
    EXPECT_EQ(f.unplugAfter, 20);
    EXPECT_EQ(f.readerErrors, 4);
    EXPECT_EQ(f.lateEvery, 7);
    EXPECT_EQ(f.lateMs, 250);
    EXPECT_EQ(f.latencyMs, 60000);
    EXPECT_EQ(f.dropStatusEvery, 4);
    ASSERT_TRUE(::SimFaults::Parse(QString(), &f, &problem));
    EXPECT_FALSE(f.any());
    // Each form the messages list is taken as written there, and alone is a fault.
    for (QString form : ::SimFaults::Forms()) {
        form.replace(QLatin1String(":MS"), QLatin1String(":1")).replace(QLatin1String(":N"), QLatin1String(":1"));
        ::SimFaults one;
        EXPECT_TRUE(::SimFaults::Parse(form, &one, &problem)) << form.toStdString();
        EXPECT_TRUE(one.any()) << form.toStdString();
    }
    for (const char* bad : {"drop", "drop:0", "drop:x", "stall-write:1", "melt", "short:-2", "late", "late:3",
                            "late:0:100", "late:3:0", "late:3:60001", "late:x:100", "late:3:1.5", "late:3:100:2",
                            "late::100", "latency", "latency:0", "latency:60001", "latency:2.5", "latency:5:5",
                            "latency:-5", "drop-status", "drop-status:0", "drop-status:x"}) {
        ::SimFaults kept;
        kept.dropEvery = 7;
        EXPECT_FALSE(::SimFaults::Parse(QString::fromLatin1(bad), &kept, &problem)) << bad;
        EXPECT_EQ(kept.dropEvery, 7) << "nothing applied";
        EXPECT_FALSE(problem.isEmpty());
    }
}
