// The 16/8-bit base view and the reply dispatch of the three small builds.

#include "FakeWire.h"
#include "CSmallBaseView.h"
#include "PwmFrequencyCases.h"
#include "SmallFakeHost.h"
#include "SmallModuleFixture.h"
#include "SmallModule.h"
#include "SmallPwm.h"
#include "SmallReplyDispatch.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>

using Variant = SmallReplyDispatch::Variant;
using Kind = SmallReplyDispatch::Action::Kind;

TEST(SmallReplyDispatch, EachBuildTellsRepliesStatusPacketsAndTheRecordApart)
{
    // The leading 0x80, 0xFA marks this five-byte packet as a record, and it is reused below for
    // both builds.
    const std::vector<std::uint8_t> record = {0x80, 0xFA, 5, 5, 9};
    struct Row
    {
        const char* what;
        Variant variant;
        WPARAM wParam;
        std::vector<std::uint8_t> bytes;
        Kind kind;
        // Only the field that matches the expected kind is filled in each row; the others stay at
        // zero or false, so rows of other kinds can leave them out.
        float adc = 0;
        bool input = false;
        std::size_t count = 0;
    } rows[] = {
        {"Rendle ADC full scale", Variant::Rendle, 0x10000, {0x80, 1, 0, 0, 0xFF, 0xFF}, Kind::Adc, 6600.0f},
        {"Rendle ADC zero", Variant::Rendle, 0x10000, {0x80, 1, 0, 0, 0, 0}, Kind::Adc, 0.0f},
        {"Rendle input on", Variant::Rendle, 0x20000, {0x80, 2, 0, 0, 1, 0}, Kind::Input, 0, true},
        {"Rendle input off", Variant::Rendle, 0x20000, {0x80, 2, 0, 0, 0, 1}, Kind::Input, 0, false},
        {"Rendle record", Variant::Rendle, 0, record, Kind::Nothing},
        {"Rendle other status", Variant::Rendle, 0x50000, {0x80, 5, 0, 0, 1, 1}, Kind::Nothing},
        {"Rendle status code 0", Variant::Rendle, 0, {0x80, 0, 0, 0, 1, 1}, Kind::Nothing},
        {"Rendle reply", Variant::Rendle, 16, {1, 0, 1}, Kind::Reply, 0, false, 16},
        {"Rendle count 0", Variant::Rendle, 0, {0, 0, 0}, Kind::Nothing},
        {"Kestrow reply", Variant::Kestrow, 8, {1, 1, 0}, Kind::Reply, 0, false, 8},
        {"Kestrow record completes nothing", Variant::Kestrow, 0, record, Kind::Nothing},
        {"Kestrow ADC", Variant::Kestrow, 0x10000, {0x80, 1, 0, 0, 0xFF, 0xFF}, Kind::Adc, 7590.0f},
        {"Kestrow input", Variant::Kestrow, 0x20000, {0x80, 2, 0, 0, 3, 0}, Kind::Input, 0, true},
        {"Kestrow status without flag", Variant::Kestrow, 0x10000, {0x00, 1, 0, 0, 0xFF, 0xFF}, Kind::Nothing},
        {"Kestrow other status", Variant::Kestrow, 0x50000, {0x80, 5, 0, 0, 1, 1}, Kind::Nothing},
    };
    for (Row& r : rows) {
        // Padding every row to 16 zero bytes gives Classify a full status packet to read, even
        // from the short reply rows.
        r.bytes.resize(16, 0);
        const auto a = SmallReplyDispatch::Classify(r.variant, r.wParam, r.bytes.data());
        // The row's text is printed with each failure, so a broken case names itself.
        EXPECT_EQ(a.kind, r.kind) << r.what;
        // Fields that do not apply stay at their defaults.
        EXPECT_EQ(a.adc, r.kind == Kind::Adc ? r.adc : 0.0f) << r.what;
        EXPECT_EQ(a.input, r.kind == Kind::Input && r.input) << r.what;
        EXPECT_EQ(a.count, r.kind == Kind::Reply ? r.count : 0u) << r.what;
    }
    // A null byte pointer classifies as nothing, even when wParam carries a reply count of 16.
    EXPECT_EQ(SmallReplyDispatch::Classify(Variant::Rendle, 16, nullptr).kind, Kind::Nothing);

    // Status packets of the Orrick board: its own command numbers and scale.
    std::vector<std::uint8_t> packet(16, 0);
    packet[0] = 0x80;
    packet[1] = 10;
    // Byte 4 is the high byte of the value, so 0x80 here with byte 5 at zero reads as 32768.
    packet[4] = 0x80;
    auto a = SmallReplyDispatch::Status(Variant::Orrick, packet.data());
    ASSERT_EQ(a.kind, Kind::Adc);
    // The expected value is the same float expression, so equality is exact: 32768/65535 of 3.3 ×
    // 1904 = 6283.2 gives about 3141.65.
    EXPECT_EQ(a.adc, 32768.0f / 65535.0f * 3.3f * 1904.0f);
    EXPECT_EQ(QString::asprintf("%.1f", double(a.adc)), "3141.6"); // as the view shows it
    packet[1] = 5;
    // With command 5, a nonzero byte 4 reads as the input being on.
    packet[4] = 1;
    a = SmallReplyDispatch::Status(Variant::Orrick, packet.data());
    EXPECT_EQ(a.kind, Kind::Input);
    EXPECT_TRUE(a.input);
    packet[1] = 2; // Rendle's and Kestrow's input command means nothing here
    EXPECT_EQ(SmallReplyDispatch::Status(Variant::Orrick, packet.data()).kind, Kind::Nothing);
    // Once the 0x80 flag in byte 0 is cleared, even Orrick's own input command is not taken as a
    // status packet.
    packet[0] = 0;
    packet[1] = 5;
    EXPECT_EQ(SmallReplyDispatch::Status(Variant::Orrick, packet.data()).kind, Kind::Nothing);
}

TEST(SmallPwm, TheFrequencyFieldIsItsLeadingNumberOrRefusedWhenItDoesNotFit)
{
    // Each case gives the field's text, the value expected to be sent, and whether it is refused;
    // an accepted text must leave the problem string empty.
    for (const PwmFrequencyCase& c : PwmFrequencyCases()) {
        QString problem;
        EXPECT_EQ(SmallPwm::Frequency(QString::fromLatin1(c.text), &problem), c.sent) << c.text;
        EXPECT_EQ(problem.toStdString(), (c.refusal ? PwmRefusalText(c) : QString()).toStdString()) << c.text;
    }
}

namespace {
// A base view that records what the dispatch hands it.
class ProbeView : public CSmallBaseView
{
public:
    explicit ProbeView(const Format& f) : CSmallBaseView(f) {}
    struct Painted
    {
        BitVector bits;
        int tag;
    };
    // These three vectors record, in order, what each override was handed.
    std::vector<Painted> painted;
    std::vector<float> adc;
    std::vector<bool> inputs;
    std::function<void()> onPaint;
    // depth counts PaintReply calls that are still running, and deepest keeps its highest value,
    // so a reply handled inside another shows up as 2.
    int depth = 0, deepest = 0;
    using CSmallBaseView::OnShowWindow;

protected:
    void PaintReply() override
    {
        deepest = std::max(deepest, ++depth);
        // Takes a snapshot of the bits and the read's tag as they stand during this paint.
        painted.push_back({m_replyBits, ReplyTag()});
        if (onPaint)
            onPaint();
        --depth;
    }
    void OnAdcValue(float v) override { adc.push_back(v); }
    void OnDigitalInput(bool on) override { inputs.push_back(on); }
};

// Both formats set their first three sizes equal: 16 bits for the Rendle build and 8 for the
// Kestrow build.
const CSmallBaseView::Format k16{16, 16, 16, 1, Variant::Rendle};
const CSmallBaseView::Format k8{8, 8, 8, 0, Variant::Kestrow};

using SmallBaseViewTest = SmallModuleFixture;
} // namespace

TEST_F(SmallBaseViewTest, ShowingAnnouncesTheFrameFormatAndSendWordSendsTheBuildsLength)
{
    for (const auto* format : {&k16, &k8}) {
        host.messages.clear();
        SmallFakeHost::Reset();
        ProbeView view(*format);
        view.OnShowWindow(false);
        QCoreApplication::processEvents();
        // A hide announces nothing, and the announcement is only checked after the event loop has
        // run.
        EXPECT_TRUE(host.messages.empty());
        view.OnShowWindow(true);
        QCoreApplication::processEvents();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].message, WM_SET_WORD_FORMAT);
        EXPECT_EQ(host.messages[0].wParam, format->formatBits);
        EXPECT_EQ(host.messages[0].lParam, format->spiType);
        EXPECT_EQ(view.ReplyBits().size(), format->replySize);

        EXPECT_TRUE(view.SendWord(0xA801));
        // The expected word is cut to the frame length: for the 16-bit format this is "spi 16
        // a801", for the 8-bit one 0xA801 & 0xFF gives "spi 8 1".
        EXPECT_EQ(SmallFakeHost::Log(),
                  QStringList{QStringLiteral("spi %1 %2").arg(format->frameLength).arg(0xA801 & ((1u << format->frameLength) - 1), 0, 16)});
    }
    // Without the host's callback nothing is sent and the send reports it.
    Small().Reset();
    ProbeView view(k16);
    EXPECT_FALSE(view.SendWord(1));
}

TEST_F(SmallBaseViewTest, RepliesAreClampedAndTellWhichReadTheyAnswer)
{
    ProbeView view(k16);
    view.OnShowWindow(true);
    // This read is sent with tag 3; the plain write that follows is owed no read, so its reply is
    // painted with kNoRead.
    view.SendWord(0x6000, 3);
    view.SendWord(0xE000); // a write, owed no read
    // A reply longer than the store keeps its first 16 bits.
    DeliverReply(&view, 0x5FFFF, 40);
    DeliverReply(&view, 0x0001, 16);
    // Count-0 messages complete nothing.
    DeliverRaw(&view, 0, {0x80, 0xFA, 5, 4, 7});
    DeliverReply(&view, 0x0002, 0);
    ASSERT_EQ(view.painted.size(), 2u);
    EXPECT_EQ(view.painted[0].tag, 3);
    EXPECT_EQ(view.painted[0].bits.size(), 16u);
    EXPECT_EQ(view.painted[0].bits[15], 1);
    EXPECT_EQ(view.painted[1].tag, CSmallBaseView::kNoRead);
    // A reply nobody is owed: painted as no read's.
    DeliverReply(&view, 0x0003, 16);
    EXPECT_EQ(view.painted.back().tag, CSmallBaseView::kNoRead);

    // A frame the host refused is owed nothing.
    SmallFakeHost::SetResult(false);
    // With the fake host refusing, the send returns false and the wire numbers no word, so the
    // next reply is matched to no read.
    EXPECT_FALSE(view.SendWord(0x2000, 1));
    SmallFakeHost::SetResult(true);
    DeliverReply(&view, 0x0004, 16);
    EXPECT_EQ(view.painted.back().tag, CSmallBaseView::kNoRead);

    // Hidden, the view's replies go elsewhere: what it was owed is forgotten.
    view.SendWord(0x4000, 2);
    // Hiding the view right after the tag-2 read drops what it was owed.
    view.OnShowWindow(false);
    DeliverReply(&view, 0x0005, 16);
    EXPECT_EQ(view.painted.back().tag, CSmallBaseView::kNoRead);

    // A reply that never comes ages out.
    std::chrono::steady_clock::time_point now{};
    view.SetClock([&] { return now; });
    view.SendWord(0x4000, 2);
    FakeWire::Drop();
    // Three seconds on the injected clock pass before the next send, so the reply that comes
    // afterwards is matched to tag 3 and the tag-2 read is no longer waited for.
    now += std::chrono::seconds(3);
    view.SendWord(0x6000, 3);
    DeliverReply(&view, 0x0006, 16);
    EXPECT_EQ(view.painted.back().tag, 3);
}

TEST_F(SmallBaseViewTest, StatusPacketsReachTheAdcAndInputOperations)
{
    ProbeView view(k16);
    // 0xFFFF on the Rendle build gives full scale, 6600; bytes 4 and 5 of the input packets give
    // off, then on.
    DeliverRaw(&view, 0x10000, {0x80, 1, 0, 0, 0xFF, 0xFF});
    DeliverRaw(&view, 0x20000, {0x80, 2, 0, 0, 0, 0});
    DeliverRaw(&view, 0x20000, {0x80, 2, 0, 0, 1, 0});
    EXPECT_EQ(view.adc, std::vector<float>{6600.0f});
    EXPECT_EQ(view.inputs, (std::vector<bool>{false, true}));
    // Status packets only reach the ADC and input overrides, never PaintReply.
    EXPECT_TRUE(view.painted.empty());
}

TEST_F(SmallBaseViewTest, AReplyQueuedWhileOneIsHandledWaitsForItsTurn)
{
    // A view that sends from its reply handler (a late-answering chip's second read) must not
    // be handed the next reply inside the first.
    ProbeView view(k16);
    int sends = 0;
    view.onPaint = [&] {
        // Only the first paint sends again, so the test ends after two replies.
        if (sends++ == 0) {
            view.SendWord(0x6000, 3);
            // Its reply is already queued when the handler sends.
            std::vector<std::uint8_t> bits(256, 0);
            // The reply is posted against the number of the word just sent and uses a 256-byte
            // array, as DeliverReply does.
            FakeWire::PostReply(&view, FakeWire::LastNumber(), 16,
                                QByteArray(reinterpret_cast<const char*>(bits.data()), int(bits.size())));
        }
    };
    view.SendWord(0x6000, 3);
    DeliverReply(&view, 1, 16);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.painted.size(), 2u);
    // A deepest of 1 shows that the posted reply was handled after the first paint had returned,
    // during processEvents, and not inside it.
    EXPECT_EQ(view.deepest, 1);
    EXPECT_EQ(view.painted[1].tag, 3);
}
