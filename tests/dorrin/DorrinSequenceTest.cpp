// The sequence view and its runner against a scripted chip: the recording host answers every
// word with what the simulated chip says, at once or when the test lets it.

#include "FakeWire.h"
#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CDorrinSequenceView.h"
#include "DorrinChip.h"
#include "SequencePanel.h"
#include "TemplateAModule.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>

namespace {

using Words = std::vector<std::uint32_t>;

class DorrinSequenceTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        view = std::make_unique<CDorrinSequenceView>();
        view->InitialUpdate();
        view->show();
        // The chip answers each word as the dongle would. A reply the test holds back holds
        // back every later one too: the dongle never reorders them.
        FakeHost::SetOnWord([this](std::uint32_t word) {
            const std::uint32_t reply = chip.Transfer(word);
            {
                std::lock_guard lock(heldMutex);
                if (lose && lose(word)) {
                    FakeWire::Drop(); // the next reply answers the next word
                    return;
                }
                if (!held.empty() || (hold && hold(word))) {
                    held.push_back(reply);
                    return;
                }
            }
            DeliverReply(view.get(), reply);
        });
    }
    void TearDown() override
    {
        view.reset();
        ModuleFixture::TearDown();
    }

    void setSteps(const QStringList& entries)
    {
        templatea::Module().SequenceSteps() = entries;
        view->hide();
        view->show(); // the list is read afresh
    }
    QAbstractButton* button(const char* name) const
    {
        return view->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    void clickLoop()
    {
        auto* loop = view->findChild<QCheckBox*>(QStringLiteral("sequence.loop"));
        QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(5, loop->height() / 2));
    }
    // Runs the list and waits for the end of the run.
    void run()
    {
        QSignalSpy finished(view->Panel(), &templatea::SequencePanel::runFinished);
        QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
        ASSERT_TRUE(ended(finished));
    }
    // The run has ended (maybe while the test was waiting for something else).
    static bool ended(QSignalSpy& finished)
    {
        return QTest::qWaitFor([&] { return finished.count() > 0; }, 30000);
    }
    QStringList responses() const
    {
        QStringList out;
        QTableWidget* table = view->Panel()->Table();
        for (int r = 0; r < table->rowCount(); ++r)
            out << (table->item(r, 3) ? table->item(r, 3)->text() : QString());
        return out;
    }
    // Replies held so far, handed to the view in order; from then on `next` tells which to hold.
    void releaseHeld(std::function<bool(std::uint32_t)> next = nullptr)
    {
        std::deque<std::uint32_t> replies;
        {
            std::lock_guard lock(heldMutex);
            replies.swap(held);
            hold = std::move(next);
        }
        for (std::uint32_t reply : replies)
            DeliverReply(view.get(), reply);
    }
    void holdWhere(std::function<bool(std::uint32_t)> which)
    {
        std::lock_guard lock(heldMutex);
        hold = std::move(which);
    }
    std::size_t heldCount()
    {
        std::lock_guard lock(heldMutex);
        return held.size();
    }

    DorrinChip chip;
    std::unique_ptr<CDorrinSequenceView> view;
    std::mutex heldMutex;
    std::function<bool(std::uint32_t)> hold;
    std::function<bool(std::uint32_t)> lose; // replies that never come
    std::deque<std::uint32_t> held;
};

TEST_F(DorrinSequenceTest, StepsRunByKindAndModeStepsAnswerTheChipsCode)
{
    // The device's own sequence view: no data toggles, no Stop.
    EXPECT_EQ(button("sequence.insertToggle"), nullptr);
    EXPECT_EQ(button("sequence.stop"), nullptr);
    setSteps({"Wait,100", "AMUX Reg Write,46000030", "Goto Flash Mode,Multiple Commands", "SPE_MODE Reg Read,04000000",
              "Set Data 0 High,0", "wait,100", "SGFS Reg Write,4G000000", "Wait,12x", "Goto Init with WD Refresh,",
              "Assert Safeb Pin,Multiple Commands", "Goto Reset Mode,x", "Wait,4294967296"});
    chip.SetNextCode(0x5A);
    QSignalSpy finished(view->Panel(), &templatea::SequencePanel::runFinished);
    QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
    // Nothing edits the list while it runs; Loop stays at hand.
    EXPECT_FALSE(button("sequence.run")->isEnabled());
    EXPECT_FALSE(button("sequence.clear")->isEnabled());
    EXPECT_FALSE(button("sequence.load")->isEnabled());
    EXPECT_TRUE(button("sequence.loop")->isEnabled());
    ASSERT_TRUE(ended(finished));
    EXPECT_TRUE(button("sequence.run")->isEnabled());
    EXPECT_TRUE(button("sequence.clear")->isEnabled());

    const Words words = FakeHost::Words();
    ASSERT_EQ(words.size(), 13u);
    // A mode step reads SPE_MODE and answers the code it gave: 0x5A comes back as 0xA5.
    EXPECT_EQ(Words(words.begin(), words.begin() + 3), (Words{0x46000030, 0x04000000, 0x440002A5}));
    // The other names are words; "wait" in lower case is one too.
    EXPECT_EQ(Words(words.begin() + 3, words.begin() + 6), (Words{0x04000000, 0x00000000, 0x00000100}));
    EXPECT_EQ(words[6], 0x47000000u); // the refresh before its read
    const std::uint32_t modeOf[] = {0x04000000, 0x44000100, 0x04000000, 0x44000100, 0x04000000, 0x44000000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(words[7 + i] & 0xFFFFFF00u, modeOf[i]) << i;
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Reset);
    EXPECT_TRUE(chip.SafebAsserted());
    EXPECT_EQ(chip.Refreshes(), 1);

    const QStringList rows = responses();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], QString());
    EXPECT_EQ(rows[1], QStringLiteral("00000030"));
    EXPECT_EQ(rows[2], QStringLiteral("Command Complete"));
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("000002"))) << rows[3].toStdString(); // flash mode and a code
    EXPECT_EQ(rows[4], QStringLiteral("00000000"));
    EXPECT_EQ(rows[5], QStringLiteral("00000000"));
    // Values that are no 32-bit number are refused, never sent as another word.
    EXPECT_EQ(rows[6], QStringLiteral("Invalid value: \"4G000000\""));
    EXPECT_EQ(rows[7], QStringLiteral("Invalid wait time: \"12x\""));
    EXPECT_EQ(rows.mid(8, 3), QStringList(3, QStringLiteral("Command Complete")));
    EXPECT_EQ(rows[11], QStringLiteral("Invalid wait time: \"4294967296\""));
}

TEST_F(DorrinSequenceTest, AModeStepTakesTheSpeModeReplyEvenWhenTheRefreshsReplyComesLate)
{
    // Out of init mode, where the refresh's reply (0) would be the wrong code.
    chip.SetNextCode(0x11);
    chip.Transfer(0x04000000);
    chip.Transfer(0x440000EE);
    ASSERT_EQ(chip.SpeMode(), DorrinChip::Reset);
    setSteps({"Goto Init with WD Refresh,Multiple Commands", "SGFS Reg Write,4F000001"});
    chip.SetNextCode(0x5A);
    holdWhere([](std::uint32_t word) { return word == 0x47000000 || word == 0x04000000; });
    QSignalSpy finished(view->Panel(), &templatea::SequencePanel::runFinished);
    QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
    // Both frames are out before any reply arrives; then the replies come, in order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldCount() == 2; }, 10000));
    QTest::qWait(50);
    releaseHeld();
    ASSERT_TRUE(ended(finished));
    EXPECT_EQ(FakeHost::Words(), (Words{0x47000000, 0x04000000, 0x440001A5, 0x4F000001}));
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    EXPECT_EQ(responses(), (QStringList{"Command Complete", "00000001"}));
}

TEST_F(DorrinSequenceTest, AReplyAfterItsStepTimedOutFillsNoRowAndChangesNoMode)
{
    // Owed replies never age here: the late one is known as its step's whenever it comes.
    const auto start = std::chrono::steady_clock::now();
    view->Replies().SetClock([start] { return start; });
    chip.SetRegister(0x06, 0);
    setSteps({"AMUX Reg Write,46000011", "AMUX Reg Write,46000022", "Goto Flash Mode,"});
    holdWhere([](std::uint32_t word) { return word == 0x46000011 || word == 0x04000000; });
    QSignalSpy finished(view->Panel(), &templatea::SequencePanel::runFinished);
    QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
    templatea::SequenceRunner& runner = view->Panel()->Runner();
    // The first step gives up after its time-out; its reply comes after the next step's frame
    // has gone out (that frame's reply behind it).
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldCount() == 2; }, 10000));
    releaseHeld([](std::uint32_t word) { return word == 0x04000000; });
    // The mode step's SPE_MODE reply comes too late as well: no secured write follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldCount() >= 1 && runner.ExpectedRow() != 2; }, 10000));
    releaseHeld();
    ASSERT_TRUE(ended(finished));
    EXPECT_EQ(responses(), (QStringList{QString(), "00000022", QString()}));
    EXPECT_EQ(FakeHost::Words(), (Words{0x46000011, 0x46000022, 0x04000000}));
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
}

// A reply that never comes costs its own row only: the next step's frame goes out once nothing
// older is owed, so the replies after it are not shifted onto the wrong steps.
TEST_F(DorrinSequenceTest, ALostReplyCostsOnlyItsOwnRow)
{
    lose = [](std::uint32_t word) { return word == 0x46000011; };
    setSteps({"AMUX Reg Write,46000011", "AMUX Reg Write,46000022", "AMUX Reg Write,46000033"});
    run();
    EXPECT_EQ(responses(), (QStringList{QString(), "00000022", "00000033"}));
}

TEST_F(DorrinSequenceTest, LoopRepeatsUntilUncheckedAndAPassThatDoesNothingEndsIt)
{
    setSteps({"AMUX Reg Write,46000001"});
    clickLoop();
    QSignalSpy finished(view->Panel(), &templatea::SequencePanel::runFinished);
    QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return FakeHost::Words().size() >= 3; }, 10000));
    clickLoop();
    ASSERT_TRUE(ended(finished));
    EXPECT_GE(FakeHost::Words().size(), 3u);
    EXPECT_EQ(responses(), QStringList{QStringLiteral("00000001")});

    // Looping an empty list, or one that only refuses and waits no time, would only spin.
    clickLoop();
    FakeHost::Reset();
    for (const QStringList& list : {QStringList{}, QStringList{"AMUX Reg Write,zz", "Wait,0"}}) {
        setSteps(list);
        run();
        EXPECT_TRUE(FakeHost::Words().empty());
        EXPECT_TRUE(view->findChild<QCheckBox*>(QStringLiteral("sequence.loop"))->isChecked());
    }
    EXPECT_EQ(responses().value(0), QStringLiteral("Invalid value: \"zz\""));
}

TEST_F(DorrinSequenceTest, AFailedSendEndsTheRunAndLooping)
{
    FakeHost::SetResult(false);
    for (const QStringList& list :
         {QStringList{"AMUX Reg Write,46000001", "AMUX Reg Write,46000002"}, QStringList{"Goto Init Mode,", "Wait,1"},
          QStringList{"Goto Init with WD Refresh,", "Wait,1"}}) {
        FakeHost::Reset();
        FakeHost::SetResult(false);
        setSteps(list);
        clickLoop();
        run();
        EXPECT_EQ(FakeHost::SentFrames().size(), 1u) << list.join(QLatin1Char(';')).toStdString();
        EXPECT_FALSE(view->findChild<QCheckBox*>(QStringLiteral("sequence.loop"))->isChecked());
        EXPECT_TRUE(button("sequence.run")->isEnabled());
    }
}

TEST_F(DorrinSequenceTest, ClosingTheViewEndsARunInALongWait)
{
    setSteps({"Wait,4294967295"});
    QTest::mouseClick(button("sequence.run"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Panel()->Table()->currentRow() == 0; }, 10000));
    EXPECT_TRUE(view->Panel()->Running());
    view.reset(); // stops the runner and waits for it
}

} // namespace
