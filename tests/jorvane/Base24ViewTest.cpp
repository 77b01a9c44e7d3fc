// The 24-bit base view: reply dispatch, the read protocol of a chip that answers one frame
// late, and the firmware notices.

#include "CBase24View.h"
#include "Gate24Module.h"
#include "GateHost.h"
#include "JorvaneProfile.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <utility>

namespace {
// A view that records what the base hands to the hooks derived views override.
class ProbeView : public CBase24View
{
public:
    // Tests CBase24View through ProbeView, which overrides the hooks the base calls and logs each
    // call. Each test delivers host messages through the Gate24Fixture helpers and compares those
    // logs with the words the host recorded. The tests cover which hook each kind of delivery
    // reaches, the word format announced on show, reads that need a second frame because the chip
    // answers one frame late, refused sends, firmware notices by version, tagged chains, and
    // activation on show and hide. Each ProbeView starts with `slots` empty form rows, two by
    // default, and a read for a slot outside them is ignored.
    explicit ProbeView(int slots = 2) : CBase24View(jorvane::Profile(), Rows(slots)) {}

    // Only the row count matters here; the rows themselves are default-constructed.
    static regrows::FormSpec Rows(int n)
    {
        regrows::FormSpec form;
        form.rows.resize(std::size_t(n));
        return form;
    }

    // One call of PaintRead: the slot painted and the reply data the base held at that moment.
    // operator== lets vectors of paints be compared directly in expectations.
    struct Paint
    {
        int slot;
        std::uint32_t data;
        bool operator==(const Paint&) const = default;
    };
    std::vector<Paint> paints;
    int replies = 0;
    std::vector<std::pair<bool, bool>> inputs;
    std::vector<bool> modeShown, pulseShown;

    // Still calls the base version, so counting does not replace what the base itself does with a
    // reply.
    void PaintReply() override
    {
        ++replies;
        CBase24View::PaintReply();
    }
    void PaintRead(int slot) override { paints.push_back({slot, ReplyData()}); }
    void OnDigitalInput(bool high, bool low) override { inputs.emplace_back(high, low); }
    void ShowModeControls(bool show) override { modeShown.push_back(show); }
    void ShowPulseControls(bool show) override { pulseShown.push_back(show); }
};

// Lets gtest print a Paint in failure messages, with the data shown in hex.
void PrintTo(const ProbeView::Paint& p, std::ostream* os) { *os << "{slot " << p.slot << ", 0x" << std::hex << p.data << "}"; }

// The read commands for slots 0 and 1, used throughout. The host records them with their low byte
// filled in, so expectations compare against that sent form.
constexpr std::uint32_t kRead02 = 0x080000; // goes out as 0x0800EC
constexpr std::uint32_t kRead03 = 0x0C0000;
} // namespace

class Base24ViewTest : public Gate24Fixture
{
};

TEST_F(Base24ViewTest, WhatTheHostDeliversGoesToTheRightHook)
{
    // Each row delivers one kind of message to a fresh view and lists what the hooks must have
    // seen: the reply count, the digital-input pairs, and the one value passed to both
    // show-controls hooks. For command 5, a line value of 0 arrives as true, so both lines at 0
    // give {true, true}. A status of any other command reaches no hook.
    struct Row
    {
        const char* what;
        std::function<void(QObject*)> deliver;
        int replies;
        std::vector<std::pair<bool, bool>> inputs;
        std::vector<bool> shown;
    } rows[] = {
        {"SPI reply", [](QObject* v) { DeliverData(v, 0x155); }, 1, {}, {}},
        {"status of command 5, both lines low", [](QObject* v) { DeliverStatus(v, 5, 0, 0); }, 0, {{true, true}}, {}},
        {"status of command 5, high side low", [](QObject* v) { DeliverStatus(v, 5, 1, 0); }, 0, {{true, false}}, {}},
        {"status of command 5, low side low", [](QObject* v) { DeliverStatus(v, 5, 0, 1); }, 0, {{false, true}}, {}},
        {"status of another command", [](QObject* v) { DeliverStatus(v, 10, 0, 0); }, 0, {}, {}},
        {"firmware record", [](QObject* v) { DeliverRecord(v, 5, 4, 7); }, 0, {}, {true}},
        {"record before the dongle answered", [](QObject* v) { DeliverRawRecord(v, {0, 0, 0, 0, 0}); }, 0, {}, {}},
        {"reply longer than six frames",
         [](QObject* v) {
             // A 255-bit reply is longer than the 144-bit reply buffer, which is six 24-bit
             // frames. It still counts as one reply, and the buffer keeps its size.
             BitVector bits(255, 1);
             SendMessageData(v, WM_SPI_DATA, 255, bits.data(), bits.size());
         },
         1, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ProbeView view;
        r.deliver(&view);
        EXPECT_EQ(view.replies, r.replies);
        EXPECT_EQ(view.inputs, r.inputs);
        EXPECT_EQ(view.modeShown, r.shown);
        EXPECT_EQ(view.pulseShown, r.shown);
        // The reply buffer stays at 144 entries whatever was delivered.
        EXPECT_EQ(view.ReplyBits().size(), 144u);
    }
}

TEST_F(Base24ViewTest, ShowingTheViewAnnouncesTwentyFourBitWords)
{
    ProbeView view;
    view.show();
    // Runs pending events so the view's show handling has posted its message before the check.
    QCoreApplication::processEvents();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().message, WM_SET_WORD_FORMAT);
    EXPECT_EQ(host.messages.back().wParam, 24u);
    EXPECT_EQ(host.messages.back().lParam, 0);
}

TEST_F(Base24ViewTest, AReadGoesOutWithTheFrameThatFetchesItsAnswerAndOnlyTheSecondReplyIsPainted)
{
    ProbeView view;
    // One read puts the same word out twice. The first frame carries the read command, and the
    // second clocks out the chip's answer, because the chip answers one frame late.
    view.ReadRegister(0, kRead02);
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x0800EC, 0x0800EC})) << "the read and its fetch";
    EXPECT_TRUE(view.ReadPending(0));

    // Status packets and the record carry no reply: the read waits on.
    DeliverStatus(&view, 5, 1, 1);
    DeliverRecord(&view, 5, 5, 0);
    EXPECT_TRUE(view.ReadPending(0));

    DeliverData(&view, 0x155); // clocked during the read frame: the answer to something before
    EXPECT_TRUE(view.paints.empty());
    EXPECT_TRUE(view.ReadPending(0));

    // The second data reply after the read is the answer: it is painted for slot 0, and the read
    // stops pending.
    DeliverData(&view, 0x2AA);
    EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x2AA}}));
    EXPECT_FALSE(view.ReadPending(0));

    DeliverData(&view, 0x3FF); // a reply nobody waits for
    EXPECT_EQ(view.paints.size(), 1u);
    EXPECT_EQ(GateHost::Words().size(), 2u) << "nothing more is sent for a read";

    // A reply too short to reach the data bits shows none of an earlier reply's.
    view.ReadRegister(1, kRead03);
    DeliverData(&view, 0x3FF);
    DeliverFrames(&view, {0x3FF00}, 12);
    EXPECT_EQ(view.paints.back(), (ProbeView::Paint{1, 0x00F}));
}

TEST_F(Base24ViewTest, RepliesOwedToOtherFramesAreNeverPaintedAsTheAnswer)
{
    {
        SCOPED_TRACE("a Write's reply arrives after Read was clicked");
        ProbeView view;
        // The Write's own frame is owed a reply, so the read's fetch reply is the third reply
        // rather than the second. The word 0x88FF00 goes out as 0x88FFA9.
        view.SendWord(0x88FF00);
        view.ReadRegister(0, kRead02);
        DeliverData(&view, 0x3FF); // the Write's reply
        DeliverData(&view, 0x0F0); // the read frame's reply: the chip's answer to the Write
        EXPECT_TRUE(view.paints.empty());
        EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x88FFA9, 0x0800EC, 0x0800EC}));
        DeliverData(&view, 0x00F);
        EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x00F}}));
    }
    GateHost::Reset();
    {
        SCOPED_TRACE("two registers read before any reply");
        ProbeView view;
        // Two reads queue four frames, and replies are matched to frames in order. The second and
        // fourth replies are painted, for slots 0 and 1.
        view.ReadRegister(0, kRead02);
        view.ReadRegister(1, kRead03);
        EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x0800EC, 0x0800EC, 0x0C0039, 0x0C0039}));
        DeliverData(&view, 0x3FF); // answers whatever came before
        DeliverData(&view, 0x0AA);
        EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x0AA}}));
        DeliverData(&view, 0x0CC); // the second read frame's: the chip's answer to the first fetch
        DeliverData(&view, 0x0BB);
        EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x0AA}, {1, 0x0BB}}));
    }
    GateHost::Reset();
    {
        SCOPED_TRACE("Read clicked again after a Write: the first read's answer is not shown for it");
        ProbeView view;
        // The second read of slot 0 supersedes the first. The sequence of replies is read frame,
        // first fetch, Write, new read frame and new fetch, and only the new fetch's reply, 0x3FF,
        // is painted.
        view.ReadRegister(0, kRead02);
        DeliverData(&view, 0);          // the read frame's reply
        view.SendWord(0x88FF00);        // Write
        view.ReadRegister(0, kRead02);  // and read again
        DeliverData(&view, 0x111);      // the fetch's reply: the register before the Write
        DeliverData(&view, 0x222);      // the Write's reply
        DeliverData(&view, 0x333);      // the new read frame's reply
        EXPECT_TRUE(view.paints.empty());
        DeliverData(&view, 0x3FF);
        EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x3FF}}));
    }
    GateHost::Reset();
    {
        SCOPED_TRACE("a reply owed to the view shown before");
        ProbeView earlier, shown;
        // Frames sent by one view are owed to it, so its replies delivered to another view paint
        // nothing in either. The shown view then counts its own read's two replies from there.
        earlier.ReadRegister(0, kRead02);
        DeliverData(&shown, 0x155);
        DeliverData(&shown, 0x156); // the answer to the earlier view's read
        EXPECT_TRUE(shown.paints.empty());
        EXPECT_TRUE(earlier.paints.empty());
        EXPECT_EQ(GateHost::Words().size(), 2u) << "nobody sends anything for another view";
        shown.ReadRegister(1, kRead03);
        DeliverData(&shown, 0x001);
        DeliverData(&shown, 0x002);
        EXPECT_EQ(shown.paints, (std::vector<ProbeView::Paint>{{1, 0x002}}));
    }
}

TEST_F(Base24ViewTest, AReadWhoseFrameWasNotSentIsNoLongerPending)
{
    ProbeView view;
    // While the host refuses frames, a read whose first frame could not be sent is not left
    // pending.
    FakeHost::SetResult(false);
    view.ReadRegister(0, kRead02);
    EXPECT_FALSE(view.ReadPending(0));

    // The read frame goes out, the one that would fetch its answer does not.
    FakeHost::SetResult(true);
    // The frame hook turns the result to false after the first frame, so the read command goes out
    // but its fetch is refused. The read is dropped, and later replies paint nothing.
    FakeHost::SetOnFrame([](const FakeHost::Sent&) { FakeHost::SetResult(false); });
    view.ReadRegister(0, kRead02);
    FakeHost::SetOnFrame(nullptr);
    FakeHost::SetResult(true);
    EXPECT_FALSE(view.ReadPending(0));
    DeliverData(&view, 0x155);
    DeliverData(&view, 0x2AA);
    EXPECT_TRUE(view.paints.empty());

    // Slots the view does not have are ignored.
    view.ReadRegister(5, kRead02);
    view.ReadRegister(-1, kRead02);
    EXPECT_FALSE(view.ReadPending(5));
}

TEST_F(Base24ViewTest, FirmwareNoticesByVersionAndTheControlsTheyAllow)
{
    const QString mayNot = QStringLiteral(
        "SPI Dongle firmware  (v5.4.5)  may not work properly with this device. Please update it to version 5.4.6 if "
        "using a revB translator board or 5.4.7 or later if using a revC translator board.\r\n\r\nSelect \"Update "
        "Firmware\" from the \"USB to SPI Dongle\" menu for instuctions on how to update the firmware.");
    const QString revB = QStringLiteral(
        "SPI Dongle firmware  (v5.4.6)  is designed to work with a revB translator board. Please update it to "
        "version 5.4.7 or later if using a revC translator board.\r\n\r\nSelect \"Update Firmware\" from the \"USB "
        "to SPI Dongle\" menu for instuctions on how to update the firmware.");
    const QString revC = QStringLiteral(
        "SPI Dongle firmware  (v5.4.7)  is designed to work with a revC translator board. Please update it to "
        "version 5.4.6 if using a revB translator board.\r\n\r\nSelect \"Update Firmware\" from the \"USB to SPI "
        "Dongle\" menu for instuctions on how to update the firmware.");
    // The expected outcome for each firmware version: the start of the notice text, and whether
    // the mode and pulse controls are shown.
    struct Row
    {
        FirmwareVersion version;
        QString notice; // "" = none
        bool shown;
    } rows[] = {
        {{5, 4, 5}, mayNot, false},
        {{4, 9, 9}, QString(mayNot).replace(QStringLiteral("5.4.5"), QStringLiteral("4.9.9")), false},
        // Compared part by part: 5.3.20 is older than 5.4.6 although 100*5 + 10*3 + 20 = 550.
        {{5, 3, 20}, QStringLiteral("SPI Dongle firmware  (v5.3.20)  may not work"), false},
        {{5, 4, 6}, revB, false},
        {{5, 4, 7}, revC, true},
        {{5, 4, 16}, QString(), true},
        {{5, 5, 0}, QString(), true},
        {{6, 0, 0}, QString(), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version.Text().toStdString());
        // The module state is reset for each row because a notice is shown only once per run;
        // without the reset, only the first row would get one.
        gate24::Module().Reset();
        notices.clear();
        ProbeView view;
        // The record carries the three version parts. The view keeps them as Firmware and calls
        // each show-controls hook once.
        DeliverRecord(&view, r.version.major, r.version.minor, r.version.patch);
        EXPECT_EQ(view.Firmware(), r.version);
        EXPECT_EQ(view.modeShown, std::vector<bool>{r.shown});
        EXPECT_EQ(view.pulseShown, std::vector<bool>{r.shown});
        if (r.notice.isEmpty()) {
            EXPECT_EQ(notices.count(), 0);
        } else {
            ASSERT_EQ(notices.count(), 1);
            EXPECT_TRUE(notices.texts().first().startsWith(r.notice)) << notices.texts().first().toStdString();
            EXPECT_EQ(notices.entries().front().buttons, NoticeButtons::Ok);
        }
    }
}

TEST_F(Base24ViewTest, AFirmwareNoticeIsShownOncePerRunWhateverTheView)
{
    // Three records from two views with different versions still produce a single notice in total.
    ProbeView first, second;
    DeliverRecord(&first, 5, 4, 5);
    DeliverRecord(&first, 5, 4, 5);  // the next switch to the view
    DeliverRecord(&second, 5, 4, 6); // another view, another band
    EXPECT_EQ(notices.count(), 1);
    // The controls follow every record all the same.
    EXPECT_EQ(first.modeShown, (std::vector<bool>{false, false}));
    DeliverRecord(&second, 5, 4, 7);
    EXPECT_EQ(second.modeShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(Base24ViewTest, AChainComesBackWithItsTagToTheViewThatSentItOnly)
{
    // Records the tag of the frame each reply is owed to, or 0 when the reply belongs to no frame
    // of this view.
    struct TagView : ProbeView
    {
        std::vector<std::uint64_t> tags; // 0: a reply of no frame of this view
        void PaintReply() override { tags.push_back(ReplyFrame() ? ReplyFrame()->tag : 0); }
    };
    TagView sender, other;
    // A chain of four words with tag 7 is accepted.
    EXPECT_TRUE(sender.SendChain({0x000000, 0x040000, 0x080000, 0x0C0000}, 7));
    EXPECT_FALSE(sender.SendChain({0, 0, 0, 0, 0}, 8)) << "there is no chain of five";
    EXPECT_FALSE(sender.SendChain({}, 9));
    EXPECT_TRUE(sender.SendChain({0x000000, 0x040000}, 10));
    // Each DeliverFrames call is one reply covering the listed frames. Handing the four-frame
    // reply to the other view uses it up, so the sender's next reply belongs to the two-word chain
    // with tag 10. The recorded codes, 96 and 48, are 24 bits per word for chains of four and two.
    DeliverFrames(&other, {0, 0, 0, 0}); // owed to the sender, handed to another view
    DeliverFrames(&sender, {0, 0});
    DeliverFrames(&sender, {0, 0});  // owed to nobody
    EXPECT_EQ(other.tags, std::vector<std::uint64_t>{0});
    EXPECT_EQ(sender.tags, (std::vector<std::uint64_t>{10, 0}));
    EXPECT_EQ(FakeHost::Codes(), (std::vector<WordCode>{96, 48}));
}

TEST_F(Base24ViewTest, ARegisterAnsweredInItsOwnFrameIsReadWithOneFrame)
{
    ProbeView view;
    // A register that answers in its own frame needs only one sent frame, and the very next reply
    // is painted.
    view.ReadInFrame(0, 0x550000);
    EXPECT_TRUE(view.ReadPending(0));
    DeliverData(&view, 0x1A5);
    EXPECT_EQ(view.paints, (std::vector<ProbeView::Paint>{{0, 0x1A5}}));
    EXPECT_FALSE(view.ReadPending(0));
    // The next frame's reply does not paint it again, and nothing is repeated.
    view.SendWord(0x000000);
    DeliverData(&view, 0x1A5);
    EXPECT_EQ(view.paints.size(), 1u);
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x5500E4, 0x000069}));
    // A frame the host did not take leaves no read behind.
    FakeHost::SetResult(false);
    view.ReadInFrame(1, 0x560000);
    EXPECT_FALSE(view.ReadPending(1));
}

TEST_F(Base24ViewTest, TheViewIsActivatedWhenShownAndDeactivatedWhenHidden)
{
    struct ActiveView : ProbeView
    {
        std::vector<bool> activations;
        void OnActivateView(bool activate) override { activations.push_back(activate); }
    };
    ActiveView view;
    // Each show and each hide calls OnActivateView, with true and false respectively, in that
    // order.
    view.show();
    view.hide();
    view.show();
    EXPECT_EQ(view.activations, (std::vector<bool>{true, false, true}));
}
