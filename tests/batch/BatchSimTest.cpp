// The batch view in the running program, against the simulated dongle.
#include "CBatchCmdView.h"
#include "CConfigPinLabels.h"
#include "CConfigurationSheet.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "CWaitDialog.h"
#include "FakeHost.h" // readable texts in failures
#include "HostHarness.h"
#include "OwedWords.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include "TestHelpers.h"

namespace {
// One OUT packet as "word <bits> <data>" or "outputs <outputs> <output 8>".
QString describe(const SimOutRecord& r)
{
    switch (r.kind) {
    case SimOutRecord::Kind::Word:
        return QStringLiteral("word %1 %2").arg(r.bitCount).arg(hexBytes(r.mosi));
    case SimOutRecord::Kind::OutputsOnly:
        return QStringLiteral("outputs %1 %2").arg(r.outputs, 2, 16, QLatin1Char('0')).arg(r.output8);
    default:
        return QStringLiteral("other");
    }
}

class BatchOnDongle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        m_cwd = QDir::currentPath();
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        dongle = backend->Attach(SimProfile::Larkspur547());
        QDir().mkpath(m_folder.path() + QStringLiteral("/Plugins"));
        app = std::make_unique<CTamborApp>();
        app->SetPluginFolder(m_folder.path() + QStringLiteral("/Plugins"));
        app->SetFirmwareFolder(m_folder.path());
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->FirmwareMajor() != 0; }, 5000));

        doc = app->GetDocument();
        doc->SetQuickCommand(QStringLiteral("Reset"), bitsOf(0xA5, 8));
        doc->SetQuickCommand(QStringLiteral("Status"), bitsOf(0x3C, 8));
        view = qobject_cast<CBatchCmdView*>(
            app->GetMainFrame()->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Batch Commands")));
        ASSERT_NE(view, nullptr);
        view->SetWaitPrompt([this](CWaitDialog& dialog) {
            dialog.show();
            dialog.valueEdit()->selectAll();
            QTest::keyClicks(dialog.valueEdit(), waitValue);
            dialog.unitsCombo()->lineEdit()->selectAll();
            QTest::keyClicks(dialog.unitsCombo()->lineEdit(), waitUnits);
            dialog.accept();
            return dialog.result();
        });
        notes.clear();
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
        UsbBackend::Install(nullptr);
        QDir::setCurrent(m_cwd);
    }

    template <typename T = QPushButton>
    T* child(const char* name) const
    {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    void addCommand(const QString& name)
    {
        QListWidget* available = child<QListWidget>("commandsAvailable");
        available->setCurrentItem(available->findItems(name, Qt::MatchExactly).value(0));
        click("addCommand");
    }
    void addWait(const char* value, const char* units)
    {
        waitValue = value;
        waitUnits = units;
        click("addWait");
    }
    // Every line of the session log, those not drawn yet included.
    QStringList logLines() const { return view->LogLines(); }
    // The packets written since `from`.
    QStringList packetsSince(std::size_t from) const
    {
        QStringList out;
        const std::vector<SimOutRecord> log = dongle->OutLog();
        for (std::size_t i = from; i < log.size(); ++i)
            out << describe(log[i]);
        return out;
    }
    bool runToEnd(const char* button)
    {
        QSignalSpy ended(view, &CBatchCmdView::runFinished);
        click(button);
        return ended.wait(10000);
    }

    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend;
    std::shared_ptr<SimDongle> dongle;
    std::unique_ptr<CTamborApp> app;
    CTamborDoc* doc = nullptr;
    CBatchCmdView* view = nullptr;
    const char* waitValue = "1";
    const char* waitUnits = "ms";

private:
    QTemporaryDir m_folder;
    QString m_cwd;
};
} // namespace

TEST_F(BatchOnDongle, SendOnceWritesThePacketsInOrder)
{
    addCommand(QStringLiteral("Reset"));
    click("high3");
    addWait("5", "ms");
    click("high8");
    click("low3");
    addCommand(QStringLiteral("Status"));
    const std::size_t before = dongle->OutCount();
    ASSERT_TRUE(runToEnd("sendOnce"));

    EXPECT_EQ(packetsSince(before), QStringList({"word 8 a5", "outputs 08 0", "outputs 08 1", "outputs 00 1",
                                                 "word 8 3c"}));
    EXPECT_EQ(logLines(), view->CommandsToSend());
    // The outputs are the program's one output state.
    EXPECT_EQ(app->DigitalOutputs(), 0x100u);
    EXPECT_EQ(notes.count(), 0);
}

TEST_F(BatchOnDongle, ContinuousRunLogsWordsAndStopsInTheMiddleOfAWait)
{
    addCommand(QStringLiteral("Reset"));
    addWait("2", "hrs");
    addCommand(QStringLiteral("Status"));
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    const std::size_t before = dongle->OutCount();

    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    // The frame passes the word sent and the looped-back reply on to the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 4; }, 10000));
    // The reply comes through the reader thread, so it may land before or after the wait line.
    QStringList logged = logLines();
    logged.sort();
    EXPECT_EQ(logged, QStringList({"* Wait 2 hrs", "0xA5 Received", "0xA5 Sent", "Reset"}));
    click("sendContinuously"); // Stop, two hours early
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(packetsSince(before), QStringList{"word 8 a5"});
    EXPECT_EQ(child("sendContinuously")->text(), QStringLiteral("Send Continuously"));
}

// Three quick commands over and over as fast as the dongle takes them, every word logged: each
// pass's lines come in order, each word's Sent after its line and its Received after its Sent,
// every command written is logged, and Stop gives the buttons back.
TEST_F(BatchOnDongle, FastContinuousRunLogsEveryLineInOrderAndStops)
{
    doc->SetQuickCommand(QStringLiteral("One bit"), bitsOf(0x1, 1));
    view->hide(); // shown again, the view lists the new quick command
    view->show();
    const QStringList names = {QStringLiteral("Reset"), QStringLiteral("One bit"), QStringLiteral("Status")};
    const QStringList sent = {QStringLiteral("0xA5 Sent"), QStringLiteral("0x01 Sent"), QStringLiteral("0x3C Sent")};
    for (const QString& name : names)
        addCommand(name);
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    const std::size_t before = dongle->OutCount();
    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 3000; }, 20000));
    click("sendContinuously"); // Stop
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(child("sendOnce")->isEnabled());
    EXPECT_EQ(child("sendContinuously")->text(), QStringLiteral("Send Continuously"));
    // The run's lines reach the view before its end does.
    const std::size_t words = dongle->OutCount() - before;
    ASSERT_GE(words, 1000u);

    // The k-th command line comes before the k-th Sent, which is of that command, and that
    // before the k-th Received.
    const QStringList lines = logLines();
    int commands = 0, sentWords = 0, received = 0;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString& line = lines[row];
        if (line.endsWith(QLatin1String(" Sent"))) {
            ASSERT_LT(sentWords, commands) << "row " << row;
            ASSERT_EQ(line, sent[sentWords++ % 3]) << "row " << row;
        } else if (line.endsWith(QLatin1String(" Received"))) {
            ASSERT_LT(received++, sentWords) << "row " << row;
        } else {
            ASSERT_EQ(line, names[commands++ % 3]) << "row " << row;
        }
    }
    // Every word written was logged; the Stop may cut the send of the last line logged.
    EXPECT_GE(commands, qsizetype(words));
    EXPECT_LE(commands, qsizetype(words) + 1);
    EXPECT_GT(received, 0);
}

// A fast run of words of three lengths while the window is busy (a slow paint) until more
// replies have come than answers are kept: every reply is shown as it came back, at the length
// of the word it answers, never at the length of whichever word went out last. (A 1-bit word
// sends no data bits, only whole bytes go out, so the dongle echoes 0 for it.)
TEST_F(BatchOnDongle, RepliesOfAFastRunAreShownAsTheirOwnWordsCameBackWhenTheWindowFallsBehind)
{
    doc->SetQuickCommand(QStringLiteral("Alpha"), bitsOf(0x1234, 16));
    doc->SetQuickCommand(QStringLiteral("One bit"), bitsOf(0x1, 1));
    view->hide(); // shown again, the view lists the new quick commands
    view->show();
    for (const char* name : {"Reset", "Alpha", "One bit"})
        addCommand(QString::fromLatin1(name));
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 30; }, 10000));
    EXPECT_TRUE(busyUntilTheAnswersOverflow(app->Writer().Owed())) << "the run went on while the window was busy";
    const qsizetype atBusyEnd = logLines().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= atBusyEnd + 3000; }, 20000));
    click("sendContinuously"); // Stop
    ASSERT_TRUE(ended.wait(10000));

    const QHash<QString, QString> echo = {{QStringLiteral("0xA5 Sent"), QStringLiteral("0xA5 Received")},
                                          {QStringLiteral("0x12 34 Sent"), QStringLiteral("0x12 34 Received")},
                                          {QStringLiteral("0x01 Sent"), QStringLiteral("0x00 Received")}};
    QStringList sent;
    qsizetype received = 0;
    const QStringList lines = logLines();
    for (qsizetype row = 0; row < lines.size(); ++row) {
        if (lines[row].endsWith(QLatin1String(" Sent"))) {
            sent << lines[row];
        } else if (lines[row].endsWith(QLatin1String(" Received"))) {
            ASSERT_EQ(lines[row], echo.value(sent.value(received++))) << "row " << row;
        }
    }
    EXPECT_GT(received, qsizetype(OwedWords::kMaxAnswers)) << "replies handled after the window was busy";
}

namespace {
struct LogShape
{
    int commands = 0;
    int sent = 0;
    int received = 0;
};

// Words the log may show sent and not yet answered: no more may be owed on the wire, and the
// reader notes a reply just after it lets the next word go.
constexpr int kMostUnanswered = int(OwedWords::kMaxOwed) + 4;

// A run's log in the order of the wire: after the line of a quick command (in `sentBy`) comes
// its word's Sent line before any other batch line (Received lines may come between), and a
// Sent line comes only right after the line that sent it; the log may begin with the Sent line
// of a command logged before it began (`headless`). The k-th Received line is the reply (in
// `echo`) to the k-th Sent line, and it comes before the words sent after it could no longer
// be owed with it.
::testing::AssertionResult inWireOrder(const QStringList& lines, const QHash<QString, QString>& sentBy,
                                       const QHash<QString, QString>& echo, bool headless, LogShape* shape)
{
    QStringList sent;
    QString owed; // the Sent line the last command line owes
    bool first = true;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString& line = lines[row];
        const auto fail = [&](const char* what) {
            return ::testing::AssertionFailure() << what << " at row " << row << ": \"" << line.toStdString()
                                                 << "\" after \"" << lines.value(row - 1).toStdString() << "\"";
        };
        if (line.endsWith(QLatin1String(" Received"))) {
            if (shape->received >= sent.size())
                return fail("a reply before its word");
            if (line != echo.value(sent[shape->received]))
                return fail("not the reply of its word");
            ++shape->received;
            continue;
        }
        if (line.endsWith(QLatin1String(" Sent"))) {
            if (line != owed && !(headless && first))
                return fail("a word away from its line");
            if (shape->sent - shape->received >= kMostUnanswered)
                return fail("more words sent than may be owed before a reply");
            sent << line;
            ++shape->sent;
            owed.clear();
        } else {
            if (!owed.isEmpty())
                return fail("a batch line before the word of the line above");
            owed = sentBy.value(line);
            shape->commands += owed.isEmpty() ? 0 : 1;
        }
        first = false;
    }
    return ::testing::AssertionSuccess();
}

int countEnding(const QStringList& lines, QLatin1String end)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.endsWith(end); }));
}
} // namespace

// A word whose write fails (the dongle stalls it) is not logged Sent and no reply is awaited
// for it: the run ends, its last line is the command whose word did not go out, and every
// word the dongle took has its Sent and its Received line.
TEST_F(BatchOnDongle, AWordWhoseWriteFailsIsNotLoggedSent)
{
    addCommand(QStringLiteral("Reset"));
    addCommand(QStringLiteral("Status"));
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    const std::size_t before = dongle->OutCount();
    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 20; }, 10000));
    dongle->StallNextWrite();
    ASSERT_TRUE(ended.wait(10000)) << "the failed send ends the run";
    const int words = int(dongle->OutCount() - before); // the stalled packet is not taken
    ASSERT_TRUE(QTest::qWaitFor([&] { return countEnding(logLines(), QLatin1String(" Received")) >= words; }, 10000));
    const QStringList lines = logLines();
    EXPECT_EQ(countEnding(lines, QLatin1String(" Sent")), words);
    EXPECT_EQ(countEnding(lines, QLatin1String(" Received")), words);
    // Replies may come after it, but no Sent line does.
    QString last;
    for (const QString& line : lines) {
        if (!line.endsWith(QLatin1String(" Received")))
            last = line;
    }
    EXPECT_TRUE(last == QLatin1String("Reset") || last == QLatin1String("Status")) << last.toStdString();
    EXPECT_GE(notes.count(), 1) << "the user hears of the failed send";
}

// Words of 8 and 40 bits among pin and wait lines, every word logged, the window busy (a slow
// paint) while the run goes on, and Stop given while the window is still far behind: every
// word's Sent line sits under its own batch line, every word written is logged, and every reply
// is logged after its word, also those the window handles after the Stop.
TEST_F(BatchOnDongle, TheLogKeepsTheWiresOrderAndEveryReplyWhenTheWindowFallsBehind)
{
    doc->SetQuickCommand(QStringLiteral("Wide"), bitsOf(0x8000000001ull, 40));
    view->hide(); // shown again, the view lists the new quick command
    view->show();
    addCommand(QStringLiteral("Reset"));
    click("high1");
    addCommand(QStringLiteral("Wide"));
    addWait("0", "ms");
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    const std::size_t before = dongle->OutCount();
    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 30; }, 10000));
    EXPECT_TRUE(busyUntilTheAnswersOverflow(app->Writer().Owed())) << "the run went on while the window was busy";
    view->OnSendContinuously(); // Stop, with the window far behind
    ASSERT_TRUE(ended.wait(20000));
    const std::size_t packets = dongle->OutCount() - before;
    // The window catches up with every reply.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList lines = logLines();
            return countEnding(lines, QLatin1String(" Received")) >= countEnding(lines, QLatin1String(" Sent"));
        },
        20000));

    const QHash<QString, QString> sentBy = {{QStringLiteral("Reset"), QStringLiteral("0xA5 Sent")},
                                            {QStringLiteral("Wide"), QStringLiteral("0x80 00 00 00 01 Sent")}};
    const QHash<QString, QString> echo = {{QStringLiteral("0xA5 Sent"), QStringLiteral("0xA5 Received")},
                                          {QStringLiteral("0x80 00 00 00 01 Sent"),
                                           QStringLiteral("0x80 00 00 00 01 Received")}};
    LogShape shape;
    const QStringList lines = logLines();
    EXPECT_TRUE(inWireOrder(lines, sentBy, echo, false, &shape));
    // Each pin line logged sent one outputs-only packet; every other packet was a word.
    const int written = int(packets) - int(lines.count(QStringLiteral("* Set HI: 1  (Data 1)")));
    EXPECT_GT(written, int(OwedWords::kMaxAnswers));
    // A word that went out as Stop was given is no word of the run.
    EXPECT_GE(shape.sent, written - 1);
    EXPECT_LE(shape.sent, written);
    EXPECT_EQ(shape.received, shape.sent);
}

// Clear while the window is far behind a run: nothing that happened before the click shows
// after it (no word, no reply of an earlier word), and what comes after it is whole.
TEST_F(BatchOnDongle, ClearWithWordsStillOnTheirWayLeavesOnlyWhatCameAfterIt)
{
    addCommand(QStringLiteral("Reset"));
    addCommand(QStringLiteral("Status"));
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    QSignalSpy ended(view, &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 30; }, 10000));
    EXPECT_TRUE(busyUntilTheAnswersOverflow(app->Writer().Owed())) << "the run went on while the window was busy";
    const std::size_t beforeClear = dongle->OutCount(); // words only: the list sets no pins
    click("clearLog");
    const std::size_t afterClear = dongle->OutCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 300; }, 20000));
    click("sendContinuously"); // Stop
    ASSERT_TRUE(ended.wait(20000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList lines = logLines();
            return countEnding(lines, QLatin1String(" Received")) >= countEnding(lines, QLatin1String(" Sent"));
        },
        20000));
    const std::size_t atEnd = dongle->OutCount();

    const QHash<QString, QString> sentBy = {{QStringLiteral("Reset"), QStringLiteral("0xA5 Sent")},
                                            {QStringLiteral("Status"), QStringLiteral("0x3C Sent")}};
    const QHash<QString, QString> echo = {{QStringLiteral("0xA5 Sent"), QStringLiteral("0xA5 Received")},
                                          {QStringLiteral("0x3C Sent"), QStringLiteral("0x3C Received")}};
    LogShape shape;
    EXPECT_TRUE(inWireOrder(logLines(), sentBy, echo, true, &shape));
    // Only words written after the click (and the one going out at it) are logged.
    EXPECT_LE(std::size_t(shape.sent), atEnd - beforeClear);
    EXPECT_GE(std::size_t(shape.sent) + 1, atEnd - afterClear);
    EXPECT_EQ(shape.received, shape.sent);
}

TEST_F(BatchOnDongle, StoredBatchComesBackAfterSavingAndReopeningTheFile)
{
    addCommand(QStringLiteral("Status"));
    click("low0");
    QComboBox* names = child<QComboBox>("batchName");
    names->lineEdit()->setText(QStringLiteral("Bring up"));
    click("saveBatch");
    click("clearAll");
    addCommand(QStringLiteral("Reset"));

    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("bench.spi"));
    ASSERT_TRUE(doc->SaveSpiFile(path, app->GetSpiSettings(), 8));
    // Away from the file, then back.
    doc->SetBatch(QStringLiteral("Bring up"), {});
    click("clearAll");
    ASSERT_TRUE(doc->OnOpenDocument(path));

    EXPECT_EQ(view->CommandsToSend(), QStringList{"Reset"});
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->itemText(0), QStringLiteral("Bring up"));
    Q_EMIT names->activated(0);
    EXPECT_EQ(view->CommandsToSend(), QStringList({"Status", "* Set LO: 0  (Data 0)"}));

    const std::size_t before = dongle->OutCount();
    ASSERT_TRUE(runToEnd("sendOnce"));
    EXPECT_EQ(packetsSince(before), QStringList({"word 8 3c", "outputs 00 0"}));
}

TEST_F(BatchOnDongle, PinNameFromTheSettingsSheetReachesBothViewsAtOnce)
{
    click("high3");
    auto* single = app->GetMainFrame()->findChild<CTamborView*>();
    ASSERT_NE(single, nullptr);
    doc->SetModifiedFlag(false);

    QTimer::singleShot(0, app->GetMainFrame(), [this] {
        auto* sheet = app->GetMainFrame()->findChild<CConfigurationSheet*>();
        if (!sheet) {
            ADD_FAILURE() << "the sheet was not shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close(); // never leave a modal loop waiting
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        sheet->pinLabelsPage()->edit(3)->setText(QStringLiteral("Strobe"));
        QTest::mouseClick(sheet->buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    app->OnSettings(); // "Configuration > Settings ..."

    EXPECT_EQ(single->findChild<QLabel*>(QStringLiteral("pinLabel3"))->text(), QStringLiteral("Strobe"));
    EXPECT_EQ(child<QLabel>("pinLabel3")->text(), QStringLiteral("Strobe"));
    // A line made before keeps the label it was made with.
    EXPECT_EQ(view->CommandsToSend(), QStringList{"* Set HI: 3  (Data 3)"});
    EXPECT_EQ(doc->GetPinName(3), QStringLiteral("Strobe"));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(BatchOnDongle, AWordTooLongForTheReadsStopsTheRunLikeAFailedSend)
{
    // The dongle is read 16 bytes at a time: a 6-device chain of 24-bit frames cannot be read
    // back, so it is refused and the lines after it do not run.
    ASSERT_EQ(app->Reader().TransferSize(), 16);
    doc->SetQuickCommand(QStringLiteral("Chain of 6"), BitVector(144, 1));
    view->hide(); // shown again, the view lists the new quick command
    view->show();
    addCommand(QStringLiteral("Status"));
    addCommand(QStringLiteral("Chain of 6"));
    addCommand(QStringLiteral("Reset"));
    const std::size_t before = dongle->OutCount();
    ASSERT_TRUE(runToEnd("sendOnce"));

    EXPECT_EQ(packetsSince(before), QStringList{"word 8 3c"});
    ASSERT_EQ(notes.count(), 2);
    EXPECT_TRUE(notes.texts().value(0).startsWith(QStringLiteral("A word of 144 bits was not sent")));
    EXPECT_EQ(notes.texts().value(1), QStringLiteral("The USB SPI dongle is not operational.  The batch command will now stop."));
    EXPECT_EQ(app->CurrentFrameLength(), 8);
}

// A continuous run that sets a pin in every round, when one reply in 200 comes 4 s late: the
// run's outputs-only frames are answered too, so they wait for room in the dongle beside its
// words, no packet ever finds the dongle full, and the exit frame goes last.
TEST_F(BatchOnDongle, PinLinesOfARunWaitForRoomBesideALateReplyAndTheExitFrameGoesLast)
{
    addCommand(QStringLiteral("Reset"));
    click("high1");
    addWait("0", "ms");
    SimFaults faults;
    faults.latencyMs = 20;
    faults.lateEvery = 200;
    faults.lateMs = 4000;
    dongle->SetFaults(faults);
    const std::size_t before = dongle->OutLog().size();
    click("sendContinuously");
    // Past the late reply, the run waits for room: what is in the dongle stays there until it comes.
    OwedWords& owed = app->Writer().Owed();
    const auto count = [&](SimOutRecord::Kind kind) {
        const std::vector<SimOutRecord> log = dongle->OutLog();
        return std::count_if(log.begin() + std::ptrdiff_t(std::min(before, log.size())), log.end(),
                             [kind](const SimOutRecord& r) { return r.kind == kind; });
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return count(SimOutRecord::Kind::Word) > 210 && owed.InTheDongle() >= OwedWords::kMaxOwed; }, 20000));
    EXPECT_GT(count(SimOutRecord::Kind::OutputsOnly), 200) << "the pin line ran";
    EXPECT_LE(count(SimOutRecord::Kind::Word), 200 + OwedWords::kMaxOwed) << "the late reply has not come";
    app->ExitInstance();
    app.reset();
    const std::vector<SimOutRecord> log = dongle->OutLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, SimOutRecord::Kind::ExitFrame);
    EXPECT_EQ(dongle->WritesThatFoundItFull(), 0u);
}
