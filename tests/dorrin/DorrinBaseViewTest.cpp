// The base view's word, sends, show handling and reply rules, on a register view.

#include "FakeHost.h"
#include "FakeWire.h"
#include "ModuleFixture.h"

#include "CColorStatic.h"
#include "CDorrinBaseView.h"
#include "CDorrinRegulatorView.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DorrinBaseViewTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        view = std::make_unique<CDorrinRegulatorView>();
        view->InitialUpdate();
        view->show();
    }
    void click(const char* name)
    {
        QWidget* w = view->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    std::uint32_t row(int r) const { return view->Model().Value(r); }

    std::unique_ptr<CDorrinRegulatorView> view;
};

TEST_F(DorrinBaseViewTest, SendWordHandsTheHostTheWordLeastSignificantBitFirst)
{
    EXPECT_TRUE(view->SendWord(0x4A000000));
    ASSERT_EQ(FakeHost::SentFrames().size(), 1u);
    const FakeHost::Sent sent = FakeHost::SentFrames()[0];
    EXPECT_EQ(sent.code, 32);
    EXPECT_EQ(sent.bits, FakeHost::BitsOf(0x4A000000));

    // The watchdog codes carry the settings in the same 32 entries; the host's answer comes back.
    FakeHost::SetResult(false);
    EXPECT_FALSE(view->SendCode(0x060A, 255));
    FakeHost::SetResult(true);
    EXPECT_TRUE(view->SendCode(0x000F, 254));
    ASSERT_EQ(FakeHost::SentFrames().size(), 3u);
    EXPECT_EQ(FakeHost::SentFrames()[1].code, 255);
    EXPECT_EQ(FakeHost::SentFrames()[1].bits, FakeHost::BitsOf(0x060A));
    EXPECT_EQ(FakeHost::SentFrames()[2].code, 254);
    // Those frames get no SPI reply, so nothing waits for one.
    EXPECT_EQ(view->Replies().Waiting(), 1u); // only the first word's

    // Without a host link nothing is sent.
    templatea::Module().Reset();
    EXPECT_FALSE(view->SendWord(0x0A000000));
    EXPECT_FALSE(view->SendCode(0, 255));
    EXPECT_EQ(FakeHost::SentFrames().size(), 3u);
}

TEST_F(DorrinBaseViewTest, ShowingTheViewAnnouncesThirtyTwoBitWords)
{
    QCoreApplication::processEvents(); // the first show's announcement
    host.messages.clear();
    view->hide();
    view->show();
    QTest::qWait(0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].message, WM_SET_WORD_FORMAT);
    EXPECT_EQ(host.messages[0].wParam, 32u);
    EXPECT_EQ(host.messages[0].lParam, 0);
    EXPECT_EQ(view->ReplyBits().size(), 32u);
}

TEST_F(DorrinBaseViewTest, OnlyTheReplyToARegisterReadPaintsTheRegisterRow)
{
    click("REG.cell.0");
    click("REG.Write");
    click("REG.Read");
    EXPECT_EQ(FakeHost::Words(), (std::vector<std::uint32_t>{0x4A000001, 0x0A000000}));
    // The firmware record after a view switch and a status packet answer no frame.
    DeliverCountZero(view.get());
    SendMessageData(view.get(), WM_SPI_DATA, 5 << 16, "\x85\x05\x00\x00\xFF", 5);
    EXPECT_TRUE(view->ReplyPending());
    // The write's reply, arriving after Read was pressed, is not the read's answer.
    DeliverReply(view.get(), 0x000000C0);
    EXPECT_EQ(row(0), 0x01u);
    DeliverReply(view.get(), 0x00000018);
    EXPECT_EQ(row(0), 0x18u);
    EXPECT_EQ(row(1), 0u); // the flag row is not touched
    EXPECT_FALSE(view->ReplyPending());
}

TEST_F(DorrinBaseViewTest, AFailedSendLeavesNoReadWaiting)
{
    FakeHost::SetResult(false);
    click("FLAGS.Read");
    EXPECT_FALSE(view->ReplyPending());
    FakeHost::SetResult(true);
    DeliverReply(view.get(), 0x00FFFFFF);
    EXPECT_EQ(row(1), 0u);
}

TEST_F(DorrinBaseViewTest, RepliesLongerThanTheWordAreCut)
{
    click("REG.Read");
    const BitVector wide(144, 1);
    FakeWire::Deliver(view.get(), 144, wide.data(), wide.size());
    EXPECT_EQ(view->ReplyBits().size(), 32u);
    EXPECT_EQ(row(0), 0xFFu);
}

TEST_F(DorrinBaseViewTest, SeqRecordsTheWriteWordIntoThePluginsSequenceList)
{
    click("REG.Seq");
    click("REG.cell.7");
    click("REG.Seq");
    EXPECT_EQ(templatea::Module().SequenceSteps(),
              (QStringList{QStringLiteral("Regulator Reg Write,4A000000"), QStringLiteral("Regulator Reg Write,4A000080")}));
    EXPECT_TRUE(FakeHost::SentFrames().empty());
}

TEST_F(DorrinBaseViewTest, ThePlaceholderFormIsAViewOfItsOwn)
{
    CDorrinBaseView base;
    base.InitialUpdate();
    EXPECT_EQ(base.FormId(), 2021);
    EXPECT_EQ(base.Model().RowCount(), 0);
}

} // namespace
