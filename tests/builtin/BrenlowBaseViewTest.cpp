#include "BrenlowTestSupport.h"
#include "FakeBrenlowHost.h"
#include "RecordingNotifier.h"

#include <QByteArray>

namespace {

using brenlowtest::click;
using brenlowtest::clickRowTo;
using brenlowtest::deliverReplies;
using brenlowtest::openView;
using brenlowtest::rowShows;

const QString kFailedText =
    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.";

class BrenlowBaseView : public ::testing::Test
{
protected:
    FakeBrenlowHost host;
    ScopedBrenlowHost scopedHost{&host};
    RecordingNotifier notices;
    ScopedNotifier scopedNotifier{&notices};

    // A reply as the frame hands it over: one byte per bit.
    static LRESULT sendReply(CBrenlowBaseView& view, WPARAM count, const QByteArray& bits)
    {
        return FakeWire::Deliver(&view, count, bits.constData(), static_cast<std::size_t>(bits.size()));
    }
    static QByteArray bitsOf(unsigned value, int count)
    {
        QByteArray bits(count, 0);
        for (int i = 0; i < count; ++i)
            bits[i] = static_cast<char>((value >> (i % 32)) & 1);
        return bits;
    }
};

TEST_F(BrenlowBaseView, OnlyTheLowSixteenBitsAreSent)
{
    CBrenlowBaseView::SendWord16(0x12345);
    CBrenlowBaseView::SendWord16(0xFFFF);
    EXPECT_EQ(host.words, (std::vector<std::uint16_t>{0x2345, 0xFFFF}));
    EXPECT_EQ(host.sendFailed, std::optional<bool>(false));
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(BrenlowBaseView, UnknownFirmwareFailsWithoutSending)
{
    host.firmwareMajor = 0;
    auto view = openView("Injector 1 Driver");
    ASSERT_TRUE(view);
    clickRowTo(*view, 0, 0x80);
    click(view->WriteButton(0));
    click(view->ReadButton(1));
    EXPECT_TRUE(host.words.empty()) << "nothing may reach the dongle";
    EXPECT_EQ(host.sendFailed, std::optional<bool>(true));
    ASSERT_EQ(notices.count(), 2);
    for (const RecordingNotifier::Entry& entry : notices.entries()) {
        EXPECT_EQ(entry.kind, RecordingNotifier::Kind::MessageBox);
        EXPECT_EQ(entry.text, kFailedText);
        EXPECT_EQ(entry.icon, NoticeIcon::Exclamation);
        EXPECT_EQ(entry.buttons, NoticeButtons::Ok);
    }
}

TEST_F(BrenlowBaseView, SendOutcomesReachFlagAndUser)
{
    struct Case
    {
        BrenlowHost::SendResult result;
        bool failed;
        int notices;
    };
    const Case cases[] = {
        {BrenlowHost::SendResult::Sent, false, 0},
        {BrenlowHost::SendResult::Failed, true, 1},
        // The host already told the user: once is enough.
        {BrenlowHost::SendResult::FailedReported, true, 0},
    };
    for (const Case& c : cases) {
        notices.clear();
        host.sendFailed.reset();
        host.result = c.result;
        CBrenlowBaseView::SendWord16(0x2680);
        EXPECT_EQ(notices.count(), c.notices);
        if (c.result == BrenlowHost::SendResult::FailedReported) {
            EXPECT_FALSE(host.sendFailed.has_value()) << "the host keeps its own flag";
        } else {
            EXPECT_EQ(host.sendFailed, std::optional<bool>(c.failed));
        }
    }
}

TEST_F(BrenlowBaseView, ShowingSetsSixteenBitsEveryTime)
{
    auto view = openView("Watchdog");
    ASSERT_TRUE(view);
    EXPECT_EQ(host.wordFormatCalls, 1);
    EXPECT_EQ(host.wordLength, 16);
    EXPECT_EQ(host.spiType, 0);
    EXPECT_EQ(view->ReplyBits().size(), 16u);

    // A plug-in view announced 32-bit words meanwhile.
    view->hide();
    host.wordLength = 32;
    host.spiType = 1;
    view->show();
    EXPECT_EQ(host.wordFormatCalls, 2);
    EXPECT_EQ(host.wordLength, 16);
    EXPECT_EQ(host.spiType, 0);
}

TEST_F(BrenlowBaseView, MessagesWithoutReplyBitsDoNotCompleteARead)
{
    auto view = openView("VRS Parameters");
    ASSERT_TRUE(view);
    host.replyTarget = view.get();
    host.registers[0x1C] = 0x0F;
    clickRowTo(*view, 1, 0xFF);
    click(view->ReadButton(1));
    ASSERT_TRUE(view->ReplyPending());

    // The firmware record after a view switch, then a status packet (code << 16): neither
    // is copied into the reply store.
    const BitVector held = view->ReplyBits();
    const QByteArray record("\x80\xFA\x05\x04\x07", 5);
    sendReply(*view, 0, record);
    QByteArray status(16, 0);
    status[0] = static_cast<char>(0x80 | 0x21);
    status[1] = 0x21;
    sendReply(*view, 0x21u << 16, status);
    EXPECT_TRUE(view->ReplyPending());
    EXPECT_EQ(view->ReplyBits(), held);
    EXPECT_EQ(rowShows(*view, 1), 0xFF) << "nothing painted from stale bits";

    // The real reply, which the chip posted meanwhile, completes the read.
    deliverReplies();
    EXPECT_FALSE(view->ReplyPending());
    EXPECT_EQ(rowShows(*view, 1), 0x0F);
}

TEST_F(BrenlowBaseView, ReplyPaintsLowByteOfPendingRowOnly)
{
    auto view = openView("VRS Parameters");
    ASSERT_TRUE(view);
    host.replyTarget = nullptr; // replies come from the test
    click(view->ReadButton(1));
    EXPECT_EQ(host.words.back(), 0x1C00);
    EXPECT_EQ(view->PendingGroup(), 1);

    sendReply(*view, 16, bitsOf(0xFF3C, 16));
    EXPECT_EQ(rowShows(*view, 1), 0x3C);
    EXPECT_EQ(rowShows(*view, 0), 0x00) << "row code 1 is row 1, not row 0";
    // The high byte is kept, never painted.
    EXPECT_EQ(view->ReplyBits()[8], 1);
    EXPECT_EQ(view->ReplyBits()[15], 1);

    // The reply to a write is stored but not painted; neither is a later status packet.
    click(view->WriteButton(2));
    sendReply(*view, 16, bitsOf(0x00AA, 16));
    EXPECT_EQ(view->ReplyBits()[1], 1);
    sendReply(*view, 0x10000, QByteArray(16, 0));
    for (int row = 0; row < view->RowCount(); ++row)
        EXPECT_EQ(rowShows(*view, row), row == 1 ? 0x3C : 0x00);
}

TEST_F(BrenlowBaseView, OversizedAndShortRepliesStayInsideTheStore)
{
    auto view = openView("Injector 1 Driver");
    ASSERT_TRUE(view);
    host.replyTarget = nullptr;

    // Announces 200 bits (as a stray long frame would) and brings them all: 16 are kept.
    click(view->ReadButton(0));
    sendReply(*view, 200, QByteArray(200, 1));
    EXPECT_EQ(view->ReplyBits().size(), 16u);
    EXPECT_EQ(rowShows(*view, 0), 0xFF);

    // Only the low 8 bits of the count are a count: 0x104 is 4 bits.
    click(view->ReadButton(0));
    sendReply(*view, 0x104, QByteArray(4, 0));
    EXPECT_EQ(rowShows(*view, 0), 0xF0) << "bits 4..7 keep what was held";
}

// Showing again keeps the reply held and still exactly 16 elements.
TEST_F(BrenlowBaseView, ReplyStoreSurvivesHideAndShow)
{
    auto view = openView("Relay 1 Driver");
    ASSERT_TRUE(view);
    host.replyTarget = nullptr;
    sendReply(*view, 16, bitsOf(0xC30F, 16));
    const BitVector held = view->ReplyBits();
    view->hide();
    view->show();
    EXPECT_EQ(view->ReplyBits(), held);
    EXPECT_EQ(view->ReplyBits().size(), 16u);
    EXPECT_EQ(held, BitVector({1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1}));
}

// The battery-switch table with a way to make any code pending, as no button of it can.
class BatterySwitchProbe : public CBrenlowBaseView
{
public:
    BatterySwitchProbe() : CBrenlowBaseView(BrenlowRegisterTables::BatterySwitch(), nullptr) {}
    // A Read of `code` goes out.
    void makePending(int code)
    {
        replyPending = true;
        pendingGroup = code;
        m_awaited.Expect(code);
        FakeWire::Send();
    }
};

TEST_F(BrenlowBaseView, UnknownRowCodePaintsNothing)
{
    BatterySwitchProbe view;
    view.InitialUpdate();
    view.show();
    view.makePending(6); // a status code: this view has no status row
    sendReply(view, 16, bitsOf(0xFF, 16));
    EXPECT_FALSE(view.ReplyPending());
    EXPECT_EQ(rowShows(view, 0), 0x00);
    EXPECT_EQ(rowShows(view, 1), 0x00);

    view.makePending(3);
    sendReply(view, 16, bitsOf(0xFF, 16));
    EXPECT_EQ(rowShows(view, 1), 0xFF) << "code 3 is the battery switch's second row";
}

TEST_F(BrenlowBaseView, HidingDropsAPendingRead)
{
    auto view = openView("Lamp Driver");
    ASSERT_TRUE(view);
    host.replyTarget = nullptr;
    click(view->ReadButton(2));
    view->hide();
    EXPECT_FALSE(view->ReplyPending());
    view->show();
    // The next reply belongs to some other word: no row takes it.
    sendReply(*view, 16, bitsOf(0xFF, 16));
    EXPECT_EQ(rowShows(*view, 2), 0x00);
}

TEST_F(BrenlowBaseView, SecondReadReplacesTheFirst)
{
    auto view = openView("Relay 2 Driver");
    ASSERT_TRUE(view);
    host.replyTarget = nullptr;
    click(view->ReadButton(0));
    click(view->ReadButton(2));
    EXPECT_EQ(host.words, (std::vector<std::uint16_t>{0x1300, 0x3300}));
    // The first Read's reply is painted nowhere: row 0 is no longer read, row 2 is not its own.
    sendReply(*view, 16, bitsOf(0x42, 16));
    EXPECT_EQ(rowShows(*view, 0), 0x00);
    EXPECT_EQ(rowShows(*view, 2), 0x00);
    EXPECT_TRUE(view->ReplyPending());
    sendReply(*view, 16, bitsOf(0x81, 16));
    EXPECT_EQ(rowShows(*view, 0), 0x00);
    EXPECT_EQ(rowShows(*view, 2), 0x81);
}

} // namespace
