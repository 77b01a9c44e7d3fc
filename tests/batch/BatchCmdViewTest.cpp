#include "CBatchCmdView.h"
#include "CTamborDoc.h"
#include "CWaitDialog.h"
#include "FakeHost.h"
#include "GenericLogView.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestHelpers.h"

#include <memory>

namespace {
QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class BatchViewFixture : public ::testing::Test
{
protected:
    BatchViewFixture() : m_scopedNotifier(&notifier), m_scopedHost(&host)
    {
        TestEnvironment::reset();
        doc.SetQuickCommand(QStringLiteral("Reset"), bitsOf(0xA5, 8));
        doc.SetQuickCommand(QStringLiteral("read"), bitsOf(0x1234, 16));
        doc.SetQuickCommand(QStringLiteral("Config"), bitsOf(0x3C, 8));
        doc.SetPinName(3, QStringLiteral("Enable"));
        doc.SetModifiedFlag(false);
        view = makeView();
    }

    std::unique_ptr<CBatchCmdView> makeView()
    {
        auto v = std::make_unique<CBatchCmdView>();
        v->SetDocument(&doc);
        v->InitialUpdate();
        v->show();
        return v;
    }

    template <typename T = QPushButton>
    T* child(const char* name) const
    {
        T* widget = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // "Add Wait" asks for `value` in the units at `unitIndex`, typed as a user would.
    void answerWaitPrompt(const char* value, int unitIndex)
    {
        view->SetWaitPrompt([value, unitIndex](CWaitDialog& dialog) {
            dialog.show();
            dialog.valueEdit()->selectAll();
            QTest::keyClicks(dialog.valueEdit(), value);
            dialog.unitsCombo()->setCurrentIndex(unitIndex);
            dialog.accept();
            return dialog.result();
        });
    }
    QListWidget* list(const char* name) const { return child<QListWidget>(name); }
    QStringList lines() const { return itemTexts(list("commandsToSend")); }
    // Every line of the session log, those not drawn yet included.
    QStringList logLines() const { return view->LogLines(); }
    GenericLogView* log() const { return child<GenericLogView>("sessionLog"); }
    QComboBox* batchCombo() const { return child<QComboBox>("batchName"); }
    // A word going out with `number` as its place on the wire and its reply coming back, told
    // to the log as the frame's writer and the frame do.
    void wordOnWire(std::uint64_t number, const BitVector& word)
    {
        view->LogQueue()->WordSent(number, word.data(), word.size());
        view->LogQueue()->WordWritten(number, true);
        view->LogQueue()->Replied(number, number, word.data(), int(word.size()));
    }

    void typeBatchName(const QString& name)
    {
        batchCombo()->lineEdit()->selectAll();
        QTest::keyClicks(batchCombo()->lineEdit(), name);
    }
    void setLines(const QStringList& texts)
    {
        click("clearAll");
        for (const QString& text : texts) {
            if (!doc.HasQuickCommand(text))
                doc.SetQuickCommand(text, bitsOf(1, 8)); // so the list holds exactly these texts
        }
        // Showing the view again refills the available commands.
        view->hide();
        view->show();
        QListWidget* available = list("commandsAvailable");
        for (const QString& text : texts) {
            available->setCurrentItem(available->findItems(text, Qt::MatchExactly).first());
            click("addCommand");
        }
    }
    // Clicks a run button and waits until the run has ended and the controls are restored.
    bool runToEnd(const char* button)
    {
        QSignalSpy ended(view.get(), &CBatchCmdView::runFinished);
        click(button);
        return ended.wait(10000);
    }

    RecordingNotifier notifier;
    FakeHost host;
    CTamborDoc doc;
    std::unique_ptr<CBatchCmdView> view;

private:
    ScopedNotifier m_scopedNotifier;
    ScopedHost m_scopedHost;
};
} // namespace

TEST_F(BatchViewFixture, ButtonsAppendTheLineTexts)
{
    // Available commands sorted without regard to case.
    EXPECT_EQ(itemTexts(list("commandsAvailable")), QStringList({"Config", "read", "Reset"}));
    EXPECT_EQ(child<QLabel>("pinLabel3")->text(), QStringLiteral("Enable"));
    EXPECT_EQ(child<QLabel>("pinLabel8")->text(), QStringLiteral("Control 3"));

    click("high3");
    click("low8");
    click("high0");
    click("addPause");
    click("addCommand"); // nothing selected: nothing added
    QListWidget* available = list("commandsAvailable");
    available->setCurrentRow(1);
    click("addCommand");
    const QRect rect = available->visualItemRect(available->item(2));
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, rect.center());

    EXPECT_EQ(lines(), QStringList({"* Set HI: 3  (Enable)", "* Set LO: 8  (Control 3)", "* Set HI: 0  (Data 0)",
                                    "* Pause", "read", "Reset"}));
    EXPECT_TRUE(doc.IsModified());
    // The document's edit list follows the view (it is what a save writes).
    EXPECT_EQ(doc.GetBatchEditList().value_or(QStringList()), lines());

    // Without a document the pin part is left out.
    CBatchCmdView bare;
    bare.AddPinLine(5, false);
    EXPECT_EQ(bare.CommandsToSend(), QStringList{"* Set LO: 5"});
}

TEST_F(BatchViewFixture, AddWaitUsesTheWaitDialogAndRemembersItsValues)
{
    struct Seen
    {
        std::uint32_t value;
        QString unitsText;
    };
    std::vector<Seen> seen;
    const char* typed[][2] = {{"2", "min"}, {"15", "ms"}};
    int step = 0;
    view->SetWaitPrompt([&](CWaitDialog& dialog) {
        seen.push_back({dialog.m_waitValue, dialog.m_unitsText});
        dialog.show();
        if (step == 2) {
            dialog.reject();
            return dialog.result();
        }
        dialog.valueEdit()->selectAll();
        QTest::keyClicks(dialog.valueEdit(), typed[step][0]);
        dialog.unitsCombo()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.unitsCombo()->lineEdit(), typed[step][1]); // typed, not picked
        ++step;
        dialog.accept();
        return dialog.result();
    });
    click("addWait");
    click("addWait");
    click("addWait"); // cancelled
    EXPECT_EQ(lines(), QStringList({"* Wait 2 min", "* Wait 15 ms"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].value, 1u);
    EXPECT_EQ(seen[0].unitsText, QStringLiteral("s"));
    EXPECT_EQ(seen[1].value, 2u);
    EXPECT_EQ(seen[1].unitsText, QStringLiteral("min"));
    EXPECT_EQ(seen[2].value, 15u);
}

TEST_F(BatchViewFixture, RemoveAndMoveFollowTheSelectionRules)
{
    setLines({"a", "b", "c"});
    QListWidget* commands = list("commandsToSend");
    doc.SetModifiedFlag(false);

    commands->setCurrentRow(0);
    click("moveUp");
    commands->setCurrentRow(2);
    click("moveDown");
    EXPECT_EQ(lines(), QStringList({"a", "b", "c"}));
    EXPECT_FALSE(doc.IsModified()); // nothing moved, nothing changed

    commands->setCurrentRow(0);
    click("moveDown");
    EXPECT_EQ(lines(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(commands->currentRow(), 1);
    EXPECT_TRUE(doc.IsModified());
    click("moveUp");
    EXPECT_EQ(lines(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(commands->currentRow(), 0);

    click("removeLine"); // the first: the new first line is selected
    EXPECT_EQ(lines(), QStringList({"b", "c"}));
    EXPECT_EQ(commands->currentRow(), 0);
    commands->setCurrentRow(1);
    click("removeLine"); // the line before is selected
    EXPECT_EQ(lines(), QStringList({"b"}));
    EXPECT_EQ(commands->currentRow(), 0);
    click("removeLine");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(commands->selectedItems().isEmpty());
    click("removeLine"); // nothing selected: nothing happens
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(BatchViewFixture, SaveReplaceAndDeleteUseTheExactName)
{
    // Names that differ only in case, and a name that begins another.
    for (const char* name : {"a", "A", "ab"}) {
        setLines({QStringLiteral("line of %1").arg(QLatin1String(name))});
        typeBatchName(QString::fromLatin1(name));
        click("saveBatch");
    }
    EXPECT_EQ(notifier.texts(), QStringList(3, QStringLiteral("Batch command saved.")));
    EXPECT_EQ(comboTexts(batchCombo()), QStringList({"A", "a", "ab"}));
    EXPECT_EQ(doc.GetBatchNames(), QStringList({"A", "a", "ab"}));

    // Replace "a", answering No: nothing changes.
    notifier.clear();
    setLines({"new"});
    typeBatchName(QStringLiteral("a"));
    notifier.queueAnswer(NoticeResult::No);
    click("saveBatch");
    EXPECT_EQ(notifier.texts(),
              QStringList{"The batch command named a already exists.  Do you want to replace it?"});
    QStringList stored;
    ASSERT_TRUE(doc.GetBatch(QStringLiteral("a"), &stored));
    EXPECT_EQ(stored, QStringList{"line of a"});
    EXPECT_EQ(comboTexts(batchCombo()), QStringList({"A", "a", "ab"}));

    // Yes: "a" is replaced; "A" and "ab" keep their entries.
    notifier.queueAnswer(NoticeResult::Yes);
    click("saveBatch");
    ASSERT_TRUE(doc.GetBatch(QStringLiteral("a"), &stored));
    EXPECT_EQ(stored, QStringList{"new"});
    EXPECT_EQ(comboTexts(batchCombo()), QStringList({"A", "a", "ab"}));
    EXPECT_EQ(batchCombo()->currentText(), QStringLiteral("a"));

    // Delete "A", answering No, then Yes.
    notifier.clear();
    doc.SetModifiedFlag(false);
    typeBatchName(QStringLiteral("A"));
    notifier.queueAnswer(NoticeResult::No);
    click("deleteBatch");
    EXPECT_TRUE(doc.HasBatch(QStringLiteral("A")));
    EXPECT_FALSE(doc.IsModified());
    notifier.queueAnswer(NoticeResult::Yes);
    click("deleteBatch");
    EXPECT_EQ(notifier.texts(), QStringList(2, QStringLiteral("Are you sure you want to delete the batch command named A?")));
    EXPECT_EQ(doc.GetBatchNames(), QStringList({"a", "ab"}));
    EXPECT_EQ(comboTexts(batchCombo()), QStringList({"a", "ab"}));
    EXPECT_EQ(batchCombo()->currentText(), QStringLiteral("A")); // the typed name stays
    EXPECT_EQ(lines(), QStringList{"new"});
    EXPECT_TRUE(doc.IsModified());

    // Unknown name: silent. Empty names: the messages.
    notifier.clear();
    click("deleteBatch");
    EXPECT_EQ(notifier.count(), 0);
    typeBatchName(QString());
    batchCombo()->lineEdit()->clear();
    click("deleteBatch");
    click("saveBatch");
    EXPECT_EQ(notifier.texts(), QStringList({"Please select a batch command to delete", "Please enter a batch name"}));
    EXPECT_EQ(doc.GetBatchNames(), QStringList({"a", "ab"}));

    // Choosing a batch loads its lines.
    batchCombo()->setCurrentIndex(1);
    Q_EMIT batchCombo()->activated(1);
    EXPECT_EQ(lines(), QStringList{"line of ab"});
}

TEST_F(BatchViewFixture, DocumentResetRefillsEverythingWithoutMarkingIt)
{
    doc.SetBatch(QStringLiteral("First"), {"Reset", "* Pause"});
    doc.SetListToSend({"Config", "* Set HI: 1  (Data 1)"});
    doc.SetPinName(0, QStringLiteral("Clock"));
    doc.SetQuickCommand(QStringLiteral("Added"), bitsOf(2, 8));
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.OnNewDocument());

    EXPECT_EQ(itemTexts(list("commandsAvailable")), QStringList({"Added", "Config", "read", "Reset"}));
    EXPECT_EQ(lines(), QStringList({"Config", "* Set HI: 1  (Data 1)"}));
    EXPECT_EQ(comboTexts(batchCombo()), QStringList{"First"});
    EXPECT_TRUE(batchCombo()->currentText().isEmpty()); // no batch chosen yet
    EXPECT_EQ(child<QLabel>("pinLabel0")->text(), QStringLiteral("Clock"));
    EXPECT_FALSE(doc.IsModified());

    // A new pin name reaches the labels at once; lines already made keep their text.
    doc.SetPinName(1, QStringLiteral("Strobe"));
    EXPECT_EQ(child<QLabel>("pinLabel1")->text(), QStringLiteral("Strobe"));
    EXPECT_EQ(lines().last(), QStringLiteral("* Set HI: 1  (Data 1)"));
}

TEST_F(BatchViewFixture, SendOnceRunsTheListInOrder)
{
    host.setOutputs(0x100);
    setLines({"Reset", "read"});
    click("high3");
    click("low8");
    QListWidget* available = list("commandsAvailable");
    available->setCurrentItem(available->findItems(QStringLiteral("Config"), Qt::MatchExactly).first());
    click("addCommand");
    answerWaitPrompt("5", 0); // ms
    click("addWait");
    click("addCommand");

    QSignalSpy ended(view.get(), &CBatchCmdView::runFinished);
    click("sendOnce");
    EXPECT_FALSE(child("sendOnce")->isEnabled());
    EXPECT_FALSE(child("sendContinuously")->isEnabled());
    ASSERT_TRUE(ended.wait(10000));

    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "word 16 0001001000110100", "outputs 108", "outputs 008",
                                         "word 8 00111100", "word 8 00111100"}));
    EXPECT_EQ(logLines(), lines());
    EXPECT_TRUE(child("sendOnce")->isEnabled());
    EXPECT_TRUE(child("sendContinuously")->isEnabled());
    EXPECT_EQ(notifier.count(), 0);
}

TEST_F(BatchViewFixture, QuickCommandDeletedAfterwardsIsPassedOver)
{
    setLines({"Reset", "Config", "Reset"});
    ASSERT_TRUE(doc.DeleteQuickCommand(QStringLiteral("Config"))); // as the generic view does
    // Showing the view again lists what the document holds now; the line stays in the batch.
    view->hide();
    view->show();
    EXPECT_EQ(itemTexts(list("commandsAvailable")), QStringList({"read", "Reset"}));
    EXPECT_EQ(lines(), QStringList({"Reset", "Config", "Reset"}));

    ASSERT_TRUE(runToEnd("sendOnce"));
    EXPECT_EQ(host.calls(), QStringList({"word 8 10100101", "word 8 10100101"}));
    EXPECT_EQ(logLines(), QStringList({"Reset", "Reset"}));
    EXPECT_EQ(notifier.count(), 0);
}

TEST_F(BatchViewFixture, ContinuousRunStopsMidWaitAndLogsWords)
{
    setLines({"Reset"});
    answerWaitPrompt("2", 3); // hrs
    click("addWait");
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);

    const BitVector word = bitsOf(0x1234, 16);
    std::uint64_t number = 0;
    auto sendWordNotices = [&] { wordOnWire(++number, word); };
    sendWordNotices(); // not running: nothing logged
    EXPECT_TRUE(logLines().isEmpty());

    QSignalSpy ended(view.get(), &CBatchCmdView::runFinished);
    click("sendContinuously");
    EXPECT_EQ(child("sendContinuously")->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(child("sendOnce")->isEnabled());
    EXPECT_FALSE(batchCombo()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 2; }, 10000)); // in the wait

    sendWordNotices();
    EXPECT_EQ(logLines(), QStringList({"Reset", "* Wait 2 hrs", "0x12 34 Sent", "0x12 34 Received"}));

    click("sendContinuously"); // Stop
    EXPECT_FALSE(child("sendContinuously")->isEnabled()); // until the worker has ended
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(child("sendContinuously")->text(), QStringLiteral("Send Continuously"));
    EXPECT_TRUE(child("sendContinuously")->isEnabled());
    EXPECT_TRUE(child("sendOnce")->isEnabled());
    EXPECT_TRUE(batchCombo()->isEnabled());
    EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"});

    // Send Once logs lines only, even with word logging on.
    click("clearLog");
    view->SetWaitPrompt({});
    click("clearAll");
    setLines({"Reset"});
    ASSERT_TRUE(runToEnd("sendOnce"));
    sendWordNotices();
    EXPECT_EQ(logLines(), QStringList{"Reset"});
}

// A continuous run logging every word: the log takes them as they come and draws them once per
// screen refresh, following the newest line, with every line kept in order; a picked line stays
// picked; Save writes every line; Clear also drops the lines not drawn yet.
TEST_F(BatchViewFixture, LogKeepsEveryLineAcrossRefreshesSavesAndClearsThemAll)
{
    setLines({"Reset"});
    answerWaitPrompt("2", 3); // hrs
    click("addWait");
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    QSignalSpy ended(view.get(), &CBatchCmdView::runFinished);
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 2; }, 10000)); // in the wait

    GenericLogView* list = log();
    // A screen reader finds a list of lines named as the log's group.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::List);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Batch Command Session Log"));
    QScrollBar* scroll = list->verticalScrollBar();
    QStringList expected = logLines();
    ASSERT_EQ(expected, QStringList({"Reset", "* Wait 2 hrs"}));
    std::uint64_t number = 0;
    const auto deliverWords = [&](int from, int words) {
        for (int i = from; i < from + words; ++i) {
            wordOnWire(++number, bitsOf(std::uint64_t(i), 16));
            const QString hex = QString::asprintf("0x%02X %02X ", (i >> 8) & 0xFF, i & 0xFF);
            expected << hex + QStringLiteral("Sent") << hex + QStringLiteral("Received");
        }
    };
    constexpr int kBurst = 1500;
    int picked = -1;
    for (int burst = 0; burst < 4; ++burst) {
        SCOPED_TRACE(burst);
        const int topBefore = list->topRow();
        deliverWords(burst * kBurst, kBurst);
        // Taken at once, drawn at the next screen refresh, scrolled to the newest line.
        QCoreApplication::sendPostedEvents(view.get(), QEvent::MetaCall);
        EXPECT_EQ(list->count(), expected.size());
        EXPECT_TRUE(list->RefreshPending());
        EXPECT_EQ(list->topRow(), topBefore);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->RefreshPending(); }, 10000));
        EXPECT_EQ(scroll->value(), scroll->maximum());
        EXPECT_EQ(list->topRow() + list->rowsInSight(), expected.size());
        if (burst == 1) {
            // The user picks the second line in sight; it stays picked as the log grows.
            const int rowHeight = list->fontMetrics().height() + 2;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, rowHeight + rowHeight / 2));
            picked = list->topRow() + 1;
            EXPECT_EQ(list->currentRow(), picked);
        }
    }
    EXPECT_EQ(list->currentRow(), picked);
    EXPECT_EQ(logLines(), expected);

    // Save writes every line, in order, each with CR LF.
    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("burst.txt"));
    notifier.queueFileName(path);
    click("saveLog");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(notifier.texts(), QStringList());

    // Clear while lines wait to be drawn and others are still on their way (a batch line, a
    // word whose reply has not come): they all go, the late reply too, and only later lines come.
    deliverWords(0, 10);
    QCoreApplication::sendPostedEvents(view.get(), QEvent::MetaCall);
    ASSERT_TRUE(list->RefreshPending());
    const BitVector late = bitsOf(0xBEEF, 16);
    view->LogQueue()->Line(QStringLiteral("Reset"));
    view->LogQueue()->WordSent(++number, late.data(), late.size());
    view->LogQueue()->WordWritten(number, true);
    const std::uint64_t lateNumber = number;
    click("clearLog");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentRow(), -1);
    view->LogQueue()->Replied(lateNumber, lateNumber, late.data(), int(late.size()));
    QTest::qWait(3 * CoalescedRefresh::kIntervalMs);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(scroll->maximum(), 0);
    expected.clear();
    deliverWords(7, 1);
    EXPECT_EQ(logLines(), expected);

    click("sendContinuously"); // Stop
    ASSERT_TRUE(ended.wait(10000));
}

TEST_F(BatchViewFixture, DisableLoggingStopsLineEntriesOnly)
{
    setLines({"Reset"});
    QTest::mouseClick(child<QCheckBox>("logWords"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("disableLogging"), Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>("logWords")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("logWords")->isChecked());

    // A continuous run sends Reset until Stop; its word entries still appear.
    const BitVector word = bitsOf(0xA5, 8);
    int sends = 0;
    host.setAfterSend([&] {
        if (++sends == 2) {
            view->LogQueue()->WordSent(1, word.data(), word.size());
            view->LogQueue()->WordWritten(1, true);
            QMetaObject::invokeMethod(view.get(), [&] { view->OnSendContinuously(); }); // Stop
        }
    });
    ASSERT_TRUE(runToEnd("sendContinuously"));
    EXPECT_EQ(logLines(), QStringList{"0xA5 Sent"});
    EXPECT_GE(sends, 2);

    QTest::mouseClick(child<QCheckBox>("disableLogging"), Qt::LeftButton);
    EXPECT_TRUE(child<QCheckBox>("logWords")->isEnabled());
}

TEST_F(BatchViewFixture, DongleMessageAndPauseReachTheUser)
{
    setLines({"Reset"});
    click("addPause");
    host.setSendFailed(true); // a failed send anywhere before
    ASSERT_TRUE(runToEnd("sendContinuously"));
    EXPECT_EQ(notifier.texts(),
              QStringList{"The USB SPI dongle is not operational.  The batch command will now stop."});
    EXPECT_TRUE(host.calls().isEmpty());

    // Once sends work again the run goes on; Cancel at the pause ends it.
    host.setSendFailed(false);
    notifier.clear();
    notifier.queueAnswer(NoticeResult::Cancel);
    ASSERT_TRUE(runToEnd("sendContinuously"));
    EXPECT_EQ(notifier.texts(), QStringList{"SPI routine paused.  Click OK to continue, or click Cancel to stop."});
    EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"});
    EXPECT_EQ(child("sendContinuously")->text(), QStringLiteral("Send Continuously"));
}

TEST_F(BatchViewFixture, ClosingTheViewDuringALongWaitJoinsTheRun)
{
    doc.SetListToSend({"Reset", "* Wait 10000 hrs", "Reset"});
    ASSERT_TRUE(doc.OnNewDocument());
    click("sendContinuously");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 2; }, 10000));
    EXPECT_TRUE(view->IsRunning());
    view.reset(); // stops and joins; the line after the wait never runs
    EXPECT_EQ(host.calls(), QStringList{"word 8 10100101"});
}

// A name of 80,000 bytes of characters of two and three bytes (a file or a paste may hold one)
// is logged, shown and saved whole, and the file is valid UTF-8.
TEST_F(BatchViewFixture, ALineOfEightyThousandBytesIsKeptShownAndSavedWhole)
{
    const QString wide = QStringLiteral("\u20AC").repeated(20000) + QStringLiteral("\u00E9").repeated(10000);
    ASSERT_EQ(wide.toUtf8().size(), 80000);
    setLines({"Reset", wide});
    ASSERT_TRUE(runToEnd("sendOnce"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log()->RefreshPending(); }, 10000));
    EXPECT_EQ(log()->line(1), wide);
    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("wide.txt"));
    notifier.queueFileName(path);
    click("saveLog");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ(saved, "Reset\r\n" + wide.toUtf8() + "\r\n") << "saved: " << saved.size() << " bytes";
}

TEST_F(BatchViewFixture, SessionLogIsSavedWithCrLf)
{
    // Names of any script are written as they are shown, in UTF-8.
    const QString accented = QStringLiteral("Temp\u00E9rature");
    const QString greek = QStringLiteral("\u03A9 gain \u2192 2");
    setLines({"Reset", accented, greek, "Config"});
    ASSERT_TRUE(runToEnd("sendOnce"));
    const QStringList ran = {QStringLiteral("Reset"), accented, greek, QStringLiteral("Config")};
    EXPECT_EQ(logLines(), ran);

    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("session"));
    notifier.queueFileName(path); // no suffix: ".txt" is added
    click("saveLog");
    QFile file(path + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Reset\r\nTemp\xC3\xA9rature\r\n\xCE\xA9 gain \xE2\x86\x92 2\r\nConfig\r\n"));
    const auto entries = notifier.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, RecordingNotifier::Kind::SaveFile);
    // Offered in the home folder, where File > Save starts, not in the current folder.
    EXPECT_EQ(entries[0].caption, QDir::home().filePath(QStringLiteral("TamborLog.txt")));

    // Cancelled: nothing; a folder that does not exist: the message, and the log stays.
    notifier.clear();
    click("saveLog");
    notifier.queueFileName(QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("missing/log.txt")));
    click("saveLog");
    EXPECT_EQ(notifier.texts(), QStringList{"Unable to open log file\n"});
    EXPECT_EQ(logLines(), ran);
    click("clearLog");
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(BatchViewFixture, StoredBatchesSurviveSavingAndReopening)
{
    setLines({"Reset", "read"});
    click("high3");
    typeBatchName(QStringLiteral("Power up"));
    click("saveBatch");
    click("clearAll");
    setLines({"Config"});
    click("addPause");

    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("bench.spi"));
    // Quick commands are stored at the word length of the file.
    ASSERT_TRUE(doc.SaveSpiFile(path, SpiSettings{}, 16));

    CTamborDoc reopened;
    SpiSettings settings;
    int wordLength = 16;
    ASSERT_TRUE(reopened.OpenSpiFile(path, &settings, &wordLength));
    auto second = std::make_unique<CBatchCmdView>();
    second->SetDocument(&reopened);
    second->InitialUpdate();
    EXPECT_EQ(second->CommandsToSend(), QStringList({"Config", "* Pause"}));
    QComboBox* combo = second->findChild<QComboBox*>(QStringLiteral("batchName"));
    ASSERT_EQ(comboTexts(combo), QStringList{"Power up"});
    Q_EMIT combo->activated(0);
    EXPECT_EQ(second->CommandsToSend(), QStringList({"Reset", "read", "* Set HI: 3  (Enable)"}));

    // Run what came back: the same words and outputs go out.
    QSignalSpy ended(second.get(), &CBatchCmdView::runFinished);
    second->OnSendOnce();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(host.calls(), QStringList({"word 16 0000000010100101", "word 16 0001001000110100", "outputs 008"}));
}

TEST(BatchCmdViewClass, IsCreatedFromItsRuntimeClass)
{
    // The frame creates the view from its class the first time the group is clicked.
    std::unique_ptr<CFormView> created(CFormView::CreateFromClass(&CBatchCmdView::staticMetaObject, nullptr));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(&CBatchCmdView::staticMetaObject));
}
