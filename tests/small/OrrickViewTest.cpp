// The Orrick views on the 24-bit base: the board's dispatch, its firmware notice, the mode view.

#include "CBaseView.h"
#include "COrrickModeView.h"
#include "COrrickPulseTestView.h"
#include "Gate24Module.h"
#include "RecordingNotifier.h"
#include "SmallFakeHost.h"
#include "SmallModule.h"
#include "TestEnvironment.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// An Orrick view that records what the dispatch hands it.
class ProbeView : public CBaseView
{
public:
    ProbeView() : CBaseView(regrows::FormSpec::Empty(5004)) {}
    QStringList seen;
    void PaintReply() override
    {
        seen << QStringLiteral("reply");
        CBaseView::PaintReply();
    }
    void OnAdcValue(float value) override { seen << QString::asprintf("adc %.1f", double(value)); }
    void OnDigitalInput(bool on) override { seen << QStringLiteral("input %1").arg(on); }
    void OnDigitalInput(bool high, bool low) override { seen << QStringLiteral("fault lines"); }
};

const QString kNotice559 = QStringLiteral(
    "SPI Dongle firmware  (v5.5.9)  may not work properly with this device. Please update it to version 5.6.0.\r\n\r\n"
    "Select \"Update Firmware\" from the \"USB to SPI Dongle\" menu for instuctions on how to update the firmware.");

class OrrickViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        SmallFakeHost::Reset();
        gate24::Module().Reset();
        SmallModule::Init(&host, &SmallFakeHost::Send);
        gate24::Module().InitDataWordFunction(&SmallFakeHost::DataWord);
    }
    void TearDown() override { gate24::Module().Reset(); }
    SmallHostWindow host;
    RecordingNotifier notices;
    ScopedNotifier scoped{&notices};
};

std::vector<std::uint8_t> record(int major, int minor, int patch)
{
    return {0x80, 0xFA, std::uint8_t(major), std::uint8_t(minor), std::uint8_t(patch)};
}
} // namespace

TEST_F(OrrickViewTest, TheBoardsMessagesReachTheirOperations)
{
    ProbeView view;
    const struct
    {
        WPARAM wParam;
        std::vector<std::uint8_t> bytes;
        const char* seen; // "" = nothing
    } rows[] = {
        {0x50000, {0x80, 5, 0, 0, 0, 1}, "input 0"},
        {0x50000, {0x80, 5, 0, 0, 1, 0}, "input 1"},
        {0xA0000, {0x80, 10, 0, 0, 0x80, 0x00}, "adc 3141.6"},
        {0xA0000, {0x80, 10, 0, 0, 0xFF, 0xFF}, "adc 6283.2"},
        {0x20000, {0x80, 2, 0, 0, 1, 1}, ""},  // another board's input command
        {0x10000, {0x80, 1, 0, 0, 1, 1}, ""},  // another board's ADC command
        {0x50000, {0x00, 5, 0, 0, 1, 1}, ""},  // not flagged as a status packet
        {0, {0x00, 0, 0, 0, 0}, ""},            // count 0: no reply
        {24, {1, 0, 1}, "reply"},
    };
    for (const auto& r : rows) {
        view.seen.clear();
        DeliverRaw(&view, r.wParam, r.bytes);
        EXPECT_EQ(view.seen, QString::fromLatin1(r.seen).isEmpty() ? QStringList() : QStringList{QString::fromLatin1(r.seen)})
            << r.seen;
    }
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(OrrickViewTest, OldDongleFirmwareIsNoticedOncePerLoad)
{
    ProbeView view;
    COrrickPulseTestView other;
    DeliverRaw(&view, 0, record(5, 5, 9));
    DeliverRaw(&view, 0, record(5, 5, 9));
    DeliverRaw(&other, 0, record(5, 4, 7));
    EXPECT_EQ(notices.texts(), QStringList{kNotice559});
    EXPECT_TRUE(view.seen.isEmpty()); // a record is no reply

    // From 5.6.0 on nothing is said.
    notices.clear();
    gate24::Module().Reset();
    SmallModule::Init(&host, &SmallFakeHost::Send);
    DeliverRaw(&view, 0, record(5, 6, 0));
    DeliverRaw(&view, 0, record(6, 0, 0));
    EXPECT_EQ(notices.count(), 0);
    DeliverRaw(&view, 0, record(5, 4, 6));
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(OrrickViewTest, ViewsAnnounce24BitWordsAndTheModeViewKeepsEveryLineButton)
{
    COrrickPulseTestView pulse;
    pulse.InitialUpdate();
    pulse.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].message, WM_SET_WORD_FORMAT);
    EXPECT_EQ(host.messages[0].wParam, 24u);
    EXPECT_EQ(host.messages[0].lParam, 0);

    // No firmware gates the mode view's lines here, even on a dongle that would hide them
    // in the gate driver's own plug-in.
    COrrickModeView mode;
    mode.InitialUpdate();
    mode.show();
    DeliverRaw(&mode, 0, record(5, 4, 6));
    auto* vccHigh = mode.findChild<QPushButton*>(QStringLiteral("VCCVEE.High"));
    ASSERT_NE(vccHigh, nullptr);
    EXPECT_TRUE(vccHigh->isVisible());
    SmallFakeHost::Reset();
    QTest::mouseClick(vccHigh, Qt::LeftButton);
    QTest::mouseClick(mode.findChild<QPushButton*>(QStringLiteral("FSSTATEL.Low")), Qt::LeftButton);
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"cmd 10 1", "cmd 8 0"}));
    // A status packet reaches the mode view without effect.
    DeliverRaw(&mode, 0x50000, {0x80, 5, 0, 0, 1, 0});
}
