// Sequence file, runner and the sequence view.

#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CLunmarkSequenceView.h"
#include "RecordingNotifier.h"
#include "SequenceFile.h"
#include "SequencePanel.h"
#include "SequenceRunner.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <future>
#include <map>

using namespace templatea;

namespace {

// Returns the marker text instead of an empty array when the file cannot be opened, so a missing
// file never matches expected empty content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed open fails the test but returns only from this helper, so the caller goes on to load
// whatever the file already holds.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The cases expect leading blanks to be skipped and a 0x prefix accepted in base 16. Parsing stops
// at the first non-digit ("b,c" gives 0xB, "250ms" gives 250). A text with no digit gives 0, and
// anything past 32 bits, including "-1", is clamped to 0xFFFFFFFF.
TEST(SequenceFileTest, ValuesParseAs32BitNumbers)
{
    struct Case
    {
        const char* text;
        int base;
        std::uint32_t expected;
    } cases[] = {
        {"3B000081", 16, 0x3B000081}, {"0x1F", 16, 0x1F},       {"", 16, 0},
        {"Multiple Commands", 16, 0}, {"1FFFFFFFF", 16, 0xFFFFFFFF}, {"b,c", 16, 0xB},
        {"  \t7z", 16, 7},            {"0x", 16, 0},            {"0xg", 16, 0},
        {"-1", 16, 0xFFFFFFFF},       {"+10", 10, 10},           {"4294967296", 10, 0xFFFFFFFF},
        {"99999999999999999999999", 10, 0xFFFFFFFF}, {"250ms", 10, 250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SequenceFile::ParseUnsigned32(QString::fromLatin1(c.text), c.base), c.expected) << c.text;
}

// The flag reports whether the text is only a number that fits 32 bits. Blanks around it and
// leading zeros are allowed. A sign, a stray character, an inner blank, an empty text or an
// overflow all make it false, and 0x counts only in base 16.
TEST(SequenceFileTest, AValueIsWholeOnlyWhenItIsNothingButA32BitNumber)
{
    struct Case
    {
        const char* text;
        int base;
        bool whole;
    } cases[] = {
        {"4F000000", 16, true},  {"0x4f000000", 16, true}, {"000000004F000000", 16, true}, {" 12 ", 16, true},
        {"FFFFFFFF", 16, true},  {"1FFFFFFFF", 16, false}, {"4G000000", 16, false},        {"", 16, false},
        {"0x", 16, false},       {"Multiple Commands", 16, false}, {"-1", 16, false},      {"+1", 16, false},
        {"1 2", 16, false},      {"4294967295", 10, true}, {"4294967296", 10, false},      {"12x", 10, false},
        {"A", 10, false},        {"0x10", 10, false},
    };
    for (const Case& c : cases) {
        // Starts opposite to the expected answer, so a call that never writes the flag fails the
        // check.
        bool whole = !c.whole;
        SequenceFile::ParseUnsigned32(QString::fromLatin1(c.text), c.base, &whole);
        EXPECT_EQ(whole, c.whole) << c.text << " base " << c.base;
    }
}

// Save ends every entry, empty or last, with CR LF. Load accepts CR LF or a bare LF and keeps a
// last line that has no newline. A final line break adds no empty entry, so an empty file yields
// no entries, while empty lines in the middle are kept.
TEST(SequenceFileTest, SaveWritesOneCrLfLinePerEntryAndLoadGivesThemBack)
{
    TestEnvironment::reset();
    const QString path = TestEnvironment::dataHome() + QStringLiteral("/seq.txt");
    const QStringList steps = {QStringLiteral("AMUX Reg Write,3B000081"), QStringLiteral("Wait,100"), QString(),
                               QStringLiteral("no comma")};
    ASSERT_TRUE(SequenceFile::Save(path, steps));
    EXPECT_EQ(readAll(path), QByteArray("AMUX Reg Write,3B000081\r\nWait,100\r\n\r\nno comma\r\n"));
    QStringList loaded;
    ASSERT_TRUE(SequenceFile::Load(path, &loaded));
    EXPECT_EQ(loaded, steps);

    struct Case
    {
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"x\r\n\r\ny\r\n", {"x", "", "y"}},
        {"SPI Check,0\n", {"SPI Check,0"}},
    };
    for (const Case& c : cases) {
        writeAll(path, c.bytes);
        // Starts non-empty to show that Load replaces the list rather than appending to it.
        QStringList out{QStringLiteral("old")};
        ASSERT_TRUE(SequenceFile::Load(path, &out));
        EXPECT_EQ(out, c.entries) << c.bytes.toStdString();
    }
    // Loading a missing file returns false and leaves the list as it was.
    QStringList untouched{QStringLiteral("keep")};
    EXPECT_FALSE(SequenceFile::Load(path + QStringLiteral(".none"), &untouched));
    EXPECT_EQ(untouched, QStringList{QStringLiteral("keep")});

    QString name, value;
    // Only the first comma splits, so "a,b,c" gives name a and value b,c; without a comma the name
    // is empty and the whole text is the value.
    SequenceFile::SplitEntry(QStringLiteral("a,b,c"), &name, &value);
    EXPECT_EQ(name, QStringLiteral("a"));
    EXPECT_EQ(value, QStringLiteral("b,c"));
    SequenceFile::SplitEntry(QStringLiteral("abc"), &name, &value);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(value, QStringLiteral("abc"));
}

// A runner with a clock that never sleeps: it records each wait it was asked for.
class RunnerTest : public ::testing::Test
{
protected:
    // This wait function records its timeout and returns at once without checking the predicate.
    // Wait steps and reply timeouts therefore take no real time and show up in waits in step
    // order.
    void SetUp() override
    {
        runner.SetWaitFunction([this](std::unique_lock<std::mutex>&, std::condition_variable&,
                                      std::chrono::milliseconds timeout, const std::function<bool()>&) {
            waits.push_back(timeout.count());
        });
        // Each callback only records what it is given; sendHook, when set, decides what a send
        // returns and can act on the runner from inside the run.
        SequenceRunner::Callbacks cb;
        cb.sendWord = [this](std::uint32_t word) {
            words.push_back(word);
            if (sendHook)
                return sendHook(word);
            return true;
        };
        cb.sendCode = [this](std::uint8_t code) { codes.push_back(code); };
        cb.passStarted = [this] { ++passes; };
        cb.response = [this](int row, QString text) { responses[row] = text; };
        // A promise takes one value only, so a test that runs twice must replace done in between.
        cb.finished = [this](bool failed) { done.set_value(failed); };
        runner.SetCallbacks(cb);
    }
    // Starts the steps and waits up to 20 seconds for the finished callback, then returns the
    // failure flag it reported; StopAndJoin is called before the recorded vectors are read.
    bool runToEnd(std::vector<SequenceRunner::Step> steps)
    {
        EXPECT_TRUE(runner.Start(std::move(steps)));
        auto future = done.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const bool failed = future.get();
        runner.StopAndJoin();
        return failed;
    }

    SequenceRunner runner;
    std::vector<std::int64_t> waits;
    std::vector<std::uint32_t> words;
    std::vector<std::uint8_t> codes;
    std::map<int, QString> responses;
    int passes = 0;
    std::function<bool(std::uint32_t)> sendHook;
    std::promise<bool> done;
};

TEST_F(RunnerTest, StepsActByKindAndResponsesLandInTheirOwnRows)
{
    // The dongle answers every word but 0x1 (which then waits the full second).
    sendHook = [this](std::uint32_t word) {
        if (word != 1)
            runner.OnReply(word + 0x100);
        return true;
    };
    // Wait 25 only waits. AMUX Reg Write sends its hex value, and row 1 shows the reply 0x3B000081
    // + 0x100 as eight hex digits, 3B000181. The Set Data steps send codes 253 and 252, not words.
    // Other sends 1, gets no reply and waits the full 1000 ms. Goto Init Mode sends nothing, and
    // the empty last step sends 0, so row 6 shows 00000100. Replies given during the send leave no
    // entry in waits.
    const bool failed = runToEnd({{"Wait", "25"},
                                  {"AMUX Reg Write", "3B000081"},
                                  {"Set Data 0 High", "0"},
                                  {"Set Data 0 Low", "0"},
                                  {"Other", "1"},
                                  {"Goto Init Mode", "5"},
                                  {"", ""}});
    EXPECT_FALSE(failed);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x3B000081, 1, 0}));
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{253, 252}));
    EXPECT_EQ(waits, (std::vector<std::int64_t>{25, 1000}));
    EXPECT_EQ(responses, (std::map<int, QString>{{1, "3B000181"}, {6, "00000100"}}));
    EXPECT_EQ(passes, 1);
    // A reply after its step gave up belongs to nobody.
    EXPECT_FALSE(runner.OnReply(5));
}

TEST_F(RunnerTest, AFailedSendEndsTheRunAndSwitchesLoopingOff)
{
    runner.SetLoop(true);
    sendHook = [](std::uint32_t word) { return word != 2; };
    // Word 2's send fails, so C is never sent and the run reports failure after one pass; Loop
    // reads false afterwards although it was set.
    EXPECT_TRUE(runToEnd({{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    EXPECT_EQ(words, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(runner.Loop());
    EXPECT_EQ(passes, 1);
}

TEST_F(RunnerTest, LoopRepeatsUntilStoppedAndAnEmptyListEndsAtOnce)
{
    runner.SetLoop(true);
    // Stop is called from inside the third pass's send; the run then ends without failure after
    // three passes.
    sendHook = [this](std::uint32_t) {
        if (passes == 3)
            runner.Stop();
        return true;
    };
    EXPECT_FALSE(runToEnd({{"A", "1"}}));
    EXPECT_EQ(passes, 3);

    // The first run used up its promise and future, so a fresh one is needed before the second
    // run.
    done = {};
    passes = 0;
    // With Loop still set, an empty list counts one pass and finishes at once instead of
    // repeating.
    EXPECT_FALSE(runToEnd({}));
    EXPECT_EQ(passes, 1);
}

TEST_F(RunnerTest, ALoopWhosePassNeitherSendsNorWaitsEnds)
{
    runner.SetLoop(true);
    // Mode steps of other devices send nothing here; a wait of no time waits for nothing.
    EXPECT_FALSE(runToEnd({{"Goto Init Mode", "0"}, {"Wait", "0"}}));
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(words.empty());
}

// A device whose mode steps send and await a reply: the step is done by the result it is
// given, only for its own ticket; an outcome that was not sent ends the run.
TEST_F(RunnerTest, ModeStepsAwaitTheResultOfTheirOwnTicket)
{
    std::vector<int> tickets;
    // These callbacks replace the fixture's whole set, so nothing here lands in words, codes or
    // passes, and done is set by this finished callback.
    SequenceRunner::Callbacks cb;
    cb.modeStep = [&](const QString& name, int ticket) {
        tickets.push_back(ticket);
        runner.OnResult(ticket + 1, QStringLiteral("other"));     // not this step's
        runner.OnResult(ticket, name, name != QLatin1String("B")); // B's answer was not sent
        return true;
    };
    cb.response = [this](int row, QString text) { responses[row] = text; };
    cb.finished = [this](bool failed) { done.set_value(failed); };
    runner.SetCallbacks(cb);
    SequenceRunner::Rules rules;
    rules.modeSteps = {QStringLiteral("A"), QStringLiteral("B")};
    runner.SetRules(rules);
    runner.SetLoop(true);
    // A's result is its own name, shown in row 0. B's result says it was not sent, so the run
    // fails there and Loop is switched off. The third step never asks for a ticket, which leaves
    // two tickets.
    EXPECT_TRUE(runToEnd({{"A", ""}, {"B", ""}, {"A", ""}}));
    ASSERT_EQ(tickets.size(), 2u);
    EXPECT_NE(tickets[0], tickets[1]);
    EXPECT_EQ(responses, (std::map<int, QString>{{0, "A"}}));
    EXPECT_FALSE(runner.Loop());
}

TEST_F(RunnerTest, UncheckingLoopLetsThePassFinishAndEndsTheRun)
{
    runner.SetLoop(true);
    sendHook = [this](std::uint32_t word) {
        // Loop is cleared while pass 1 sends its first word; the pass still sends 2 and 3, then
        // the run ends without a second pass or a failure.
        if (word == 1)
            runner.SetLoop(false);
        return true;
    };
    EXPECT_FALSE(runToEnd({{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    EXPECT_EQ(words, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(passes, 1);
}

// The owner is told of the end once a new run can start: a refresh it put off while the run
// was going must not be put off again.
TEST_F(RunnerTest, TheRunIsOverWhenItsEndIsReported)
{
    // Starts true so the check also fails if the finished callback never ran.
    bool runningAtEnd = true;
    SequenceRunner::Callbacks cb;
    cb.finished = [this, &runningAtEnd](bool failed) {
        // Read inside the callback itself: Running must already be false when the end is reported.
        runningAtEnd = runner.Running();
        done.set_value(failed);
    };
    runner.SetCallbacks(cb);
    EXPECT_FALSE(runToEnd({{"Wait", "1"}}));
    EXPECT_FALSE(runningAtEnd);
}

TEST(RunnerRealClockTest, StopEndsALongWaitAtOnce)
{
    // Uses the runner's own wait, so only Stop can end this wait of 4294967295 ms, about 49.7
    // days.
    SequenceRunner runner;
    std::promise<void> inWait, finished;
    SequenceRunner::Callbacks cb;
    // The single row starts once, so this promise is set once; Stop is sent only after the row is
    // under way.
    cb.rowStarted = [&](int) { inWait.set_value(); };
    cb.finished = [&](bool) { finished.set_value(); };
    runner.SetCallbacks(cb);
    ASSERT_TRUE(runner.Start({{"Wait", "4294967295"}}));
    inWait.get_future().wait();
    runner.Stop();
    EXPECT_EQ(finished.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    runner.StopAndJoin();
    EXPECT_FALSE(runner.Running());
}

class SequenceViewTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        // The base resets folders, host and module first, so the view starts from an empty step
        // list; the panel's table is kept for the helpers below.
        ModuleFixture::SetUp();
        view = std::make_unique<CLunmarkSequenceView>();
        view->InitialUpdate();
        view->show();
        table = view->Panel()->Table();
    }
    void TearDown() override
    {
        // The view goes before the base resets the host and module it was built against.
        view.reset();
        ModuleFixture::TearDown();
    }
    void click(const char* name)
    {
        // Buttons are found by object name; a missing one fails the test and returns only from
        // this helper, skipping the click.
        auto* b = view->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList column(int c) const
    {
        QStringList out;
        // A row without an item reads as an empty string, so every column has one entry per row.
        for (int r = 0; r < table->rowCount(); ++r)
            out << (table->item(r, c) ? table->item(r, c)->text() : QString());
        return out;
    }
    // The module's own list, edited in place by the tests; the view reads it again each time it is
    // shown.
    QStringList& steps() { return Module().SequenceSteps(); }

    std::unique_ptr<CLunmarkSequenceView> view;
    QTableWidget* table = nullptr;
};

TEST_F(SequenceViewTest, EditingButtonsChangeListAndTable)
{
    click("sequence.insertWait"); // empty field: nothing
    EXPECT_TRUE(steps().isEmpty());
    // The field keeps only the digits here, so the inserted step is Wait,50.
    QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("sequence.wait")), QStringLiteral("5x0"));
    click("sequence.insertWait");
    // The toggle button adds two steps, high then low, each with value 0.
    click("sequence.insertToggle");
    EXPECT_EQ(steps(), (QStringList{"Wait,50", "Set Data 0 High,0", "Set Data 0 Low,0"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(1), (QStringList{"Wait", "Set Data 0 High", "Set Data 0 Low"}));

    click("sequence.down"); // no selection: nothing
    EXPECT_EQ(steps().first(), QStringLiteral("Wait,50"));
    table->selectRow(0);
    click("sequence.up"); // first row: nothing
    EXPECT_EQ(steps().first(), QStringLiteral("Wait,50"));
    // With row 0 selected, down swaps it with row 1 and the selection follows to row 1.
    click("sequence.down");
    EXPECT_EQ(steps(), (QStringList{"Set Data 0 High,0", "Wait,50", "Set Data 0 Low,0"}));
    EXPECT_EQ(table->currentRow(), 1);

    // Removing row 1 leaves the row before it selected and renumbers the first column.
    click("sequence.remove");
    EXPECT_EQ(steps(), (QStringList{"Set Data 0 High,0", "Set Data 0 Low,0"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(table->currentRow(), 0);
    click("sequence.remove");
    EXPECT_TRUE(table->selectedItems().isEmpty()); // the first row went: nothing selected
    // An entry without a comma shows an empty name and the whole text as its value.
    steps().append(QStringLiteral("late entry"));
    view->hide();
    view->show(); // shown again: the list is read afresh
    EXPECT_EQ(column(1), (QStringList{"Set Data 0 Low", ""}));
    EXPECT_EQ(column(2), (QStringList{"0", "late entry"}));
    click("sequence.clear");
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(SequenceViewTest, SaveAndLoadGoThroughTheDialogsAndReportFailures)
{
    // While scoped is alive, this notifier answers file dialogs with queued names and records
    // messages; a dialog with nothing queued counts as cancelled.
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    steps() = QStringList{"SPI Check,0", "Wait,10"};
    const QString path = TestEnvironment::dataHome() + QStringLiteral("/saved");
    notifier.queueFileName(path);
    // Save adds the .txt suffix to the chosen name and ends each step with CR LF.
    click("sequence.save");
    EXPECT_EQ(readAll(path + QStringLiteral(".txt")), QByteArray("SPI Check,0\r\nWait,10\r\n"));

    // A folder that does not exist makes saving fail, and exactly one message is shown.
    notifier.queueFileName(TestEnvironment::dataHome() + QStringLiteral("/no/such/dir/x.txt"));
    click("sequence.save");
    EXPECT_EQ(notifier.texts().size(), 1);

    click("sequence.save"); // cancelled: nothing written, nothing said
    EXPECT_EQ(notifier.texts().size(), 1);
    steps().clear();
    click("sequence.load"); // cancelled
    EXPECT_TRUE(steps().isEmpty());
    // A failed load shows a second message and leaves the list empty.
    notifier.queueFileName(TestEnvironment::dataHome() + QStringLiteral("/missing.txt"));
    click("sequence.load");
    EXPECT_EQ(notifier.texts().size(), 2);
    EXPECT_TRUE(steps().isEmpty());
    notifier.queueFileName(path + QStringLiteral(".txt"));
    click("sequence.load");
    EXPECT_EQ(steps(), (QStringList{"SPI Check,0", "Wait,10"}));
    EXPECT_EQ(column(1), (QStringList{"SPI Check", "Wait"}));
}

TEST_F(SequenceViewTest, RunShowsEachReplyInItsStepsRowAndDisablesEditing)
{
    // The dongle echoes every word, inverted, as the host would forward it.
    FakeHost::SetOnWord([this](std::uint32_t word) { DeliverReply(view.get(), ~word); });
    // Hiding and showing the view makes it read this new list.
    steps() = QStringList{"Set Data 0 High,0", "AMUX Reg Write,3B000081", "Wait,1", "SPI Check,0", "Set Data 0 Low,0"};
    view->hide();
    view->show();
    QSignalSpy finished(view->Panel(), &SequencePanel::runFinished);
    click("sequence.run");
    // Checked right after the click, while the run is still going.
    EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("sequence.run"))->isEnabled());
    EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("sequence.clear"))->isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    // Only the two steps that send words get a response. 0x3B000081 inverted is C4FFFF7E, and SPI
    // Check sends 0, which comes back as FFFFFFFF. The Set Data and Wait rows stay empty.
    EXPECT_EQ(column(3), (QStringList{"", "C4FFFF7E", "", "FFFFFFFF", ""}));
    EXPECT_EQ(FakeHost::Words(), (std::vector<std::uint32_t>{0x3B000081, 0}));
    // High's code 253 comes first and Low's code 252 last.
    EXPECT_EQ(FakeHost::Codes(), (std::vector<WordCode>{253, 32, 32, 252}));
    EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("sequence.run"))->isEnabled());
    EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("sequence.clear"))->isEnabled());
}

// Loop checked, Run, then Stop: the run ends and Run can be pressed again, with Loop still
// checked. Steps recorded meanwhile appear once the run is over, not in the middle of it.
TEST_F(SequenceViewTest, StopEndsALoopingRunAndAShowMeanwhileKeepsItsResponses)
{
    // Each word comes back with 0x00A00000 set, so the empty first step's word 0 shows as
    // 00A00000.
    FakeHost::SetOnWord([this](std::uint32_t word) { DeliverReply(view.get(), word | 0x00A00000); });
    // The empty line of a loaded file: no name, no value, sent as word 0.
    steps() = QStringList{QString(), "Wait,4294967295"};
    view->hide();
    view->show();
    EXPECT_EQ(column(1), (QStringList{"", "Wait"}));
    EXPECT_EQ(column(2), (QStringList{"", "4294967295"}));
    auto* loop = view->findChild<QCheckBox*>(QStringLiteral("sequence.loop"));
    // Clicked near its left edge, on the box itself, to check Loop.
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(5, loop->height() / 2));
    auto* run = view->findChild<QPushButton*>(QStringLiteral("sequence.run"));
    QSignalSpy finished(view->Panel(), &SequencePanel::runFinished);
    click("sequence.run");
    // Once row 0 shows its response, the run has moved on to row 1's wait, which only Stop ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return column(3).value(0) == QLatin1String("00A00000"); }, 20000));

    // A step added and a show during the run do not rebuild the table: row 0 keeps its response
    // and there are still two rows.
    steps().append(QStringLiteral("SPI Check,0"));
    view->hide();
    view->show();
    EXPECT_EQ(column(3).value(0), QStringLiteral("00A00000"));
    EXPECT_EQ(table->rowCount(), 2);

    // Stop ends the wait. Run is enabled again and Loop stays checked, unlike after a failed send.
    // The single pass sent only word 0, and the step added during the run now appears.
    click("sequence.stop");
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(loop->isChecked());
    EXPECT_EQ(FakeHost::Words(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(column(1), (QStringList{"", "Wait", "SPI Check"}));
}

TEST_F(SequenceViewTest, AFailedSendUnchecksLoopAndClosingTheViewStopsARun)
{
    // Every send now fails, so the first word, 1, ends the run and unchecks Loop before B is sent.
    FakeHost::SetResult(false);
    steps() = QStringList{"A,1", "B,2"};
    auto* loop = view->findChild<QCheckBox*>(QStringLiteral("sequence.loop"));
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(5, loop->height() / 2));
    ASSERT_TRUE(loop->isChecked());
    QSignalSpy finished(view->Panel(), &SequencePanel::runFinished);
    click("sequence.run");
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(loop->isChecked());
    EXPECT_EQ(FakeHost::Words(), (std::vector<std::uint32_t>{1}));

    // A run stuck in a long wait ends when its view goes away.
    FakeHost::SetResult(true);
    // A second run, now with sends working, stays in its long wait until the view goes.
    steps() = QStringList{"Wait,4294967295"};
    click("sequence.run");
    EXPECT_TRUE(view->Panel()->Running());
    // TearDown then has no view left to reset.
    view.reset();
}

} // namespace
