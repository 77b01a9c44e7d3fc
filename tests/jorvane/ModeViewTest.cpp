// The mode view: its two registers, the board's line buttons and their firmware gate.

#include "CGate24ModeView.h"
#include "CJorvaneModeView.h"
#include "CRegisterForm.h"
#include "GateHost.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

class ModeViewTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        view.InitialUpdate();
        // On screen, laid out, so that a click lands on the button it is meant for.
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    bool Shown(const char* group) const
    {
        QWidget* box = view.Form()->CommandBox(QString::fromLatin1(group));
        EXPECT_NE(box, nullptr) << group;
        return box && box->isVisibleTo(&view);
    }

    CJorvaneModeView view;
};

TEST_F(ModeViewTest, ReadOnlyCellsStayClearAndWriteSendsTheRowWithItsCrc)
{
    clickCell(&view, "MODE2", 7);
    clickCell(&view, "MODE2", 9);
    EXPECT_FALSE(cell(&view, "MODE2", 7)->IsSet());
    EXPECT_FALSE(cell(&view, "MODE2", 9)->IsSet());
    EXPECT_EQ(label(&view, "MODE2"), QStringLiteral("0x0000"));
    clickCell(&view, "MODE2", 1); // RESET
    EXPECT_EQ(label(&view, "MODE2"), QStringLiteral("0x0002"));
    EXPECT_EQ(cell(&view, "MODE2", 1)->GetWindowText(), QStringLiteral("\r\nRESET"));
    click(&view, "MODE2.Write");
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x8402E5}));

    // A read still sets them. The Write's reply is still owed when Read is clicked.
    click(&view, "MODE2.Read");
    DeliverData(&view, 0x002); // the Write's
    DeliverData(&view, 0x002); // the read frame's: the chip's answer to the Write
    EXPECT_EQ(cells(&view, "MODE2"), 0x002u);
    DeliverData(&view, 0x380);
    EXPECT_EQ(cells(&view, "MODE2"), 0x380u);
    EXPECT_EQ(label(&view, "MODE2"), QStringLiteral("0x0380"));
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x8402E5, 0x0400BC, 0x0400BC}));

    // Register 0x00 all set, then cleared.
    for (int k = 0; k < 10; ++k)
        clickCell(&view, "MODE1", k);
    EXPECT_EQ(label(&view, "MODE1"), QStringLiteral("0x03FF"));
    click(&view, "MODE1.Clear");
    EXPECT_EQ(cells(&view, "MODE1"), 0u);
    EXPECT_EQ(label(&view, "MODE1"), QStringLiteral("0x0000"));
    EXPECT_EQ(GateHost::Words().size(), 3u);
}

TEST_F(ModeViewTest, LineButtonsSendDongleCommandsAndNoFrame)
{
    struct Row
    {
        const char* button;
        std::uint8_t command;
        std::uint32_t value;
    } rows[] = {
        {"FSENB.High", 7, 1},    {"FSENB.Low", 7, 0},     {"FSSTATEH.High", 9, 1}, {"FSSTATEH.Low", 9, 0},
        {"FSSTATEL.High", 8, 1}, {"FSSTATEL.Low", 8, 0},  {"VCCVEE.High", 10, 1},  {"VCCVEE.Low", 10, 0},
    };
    DeliverRecord(&view, 5, 4, 7);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        GateHost::Reset();
        click(&view, QString::fromLatin1(r.button));
        EXPECT_EQ(GateHost::Commands(), (std::vector<GateHost::Command>{{r.command, r.value}}));
        EXPECT_TRUE(FakeHost::SentFrames().empty());
    }
    auto* low = view.findChild<QPushButton*>(QStringLiteral("VCCVEE.Low"));
    EXPECT_EQ(low->text(), QStringLiteral("Low"));
}

TEST_F(ModeViewTest, ThreeLineGroupsNeedFirmwareFiveFourSeven)
{
    // Hidden until a record allows them; FSENB always there.
    EXPECT_TRUE(Shown("FSENB"));
    EXPECT_FALSE(Shown("FSSTATEH"));
    struct Step
    {
        FirmwareVersion version;
        bool shown;
    } steps[] = {{{5, 4, 7}, true}, {{5, 4, 6}, false}, {{5, 5, 0}, true}, {{5, 3, 20}, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.version.Text().toStdString());
        DeliverRecord(&view, s.version.major, s.version.minor, s.version.patch);
        EXPECT_TRUE(Shown("FSENB"));
        EXPECT_EQ(Shown("FSSTATEH"), s.shown);
        EXPECT_EQ(Shown("FSSTATEL"), s.shown);
        EXPECT_EQ(Shown("Enable VCC/VEE"), s.shown);
    }
    // A record before the dongle has answered changes nothing.
    DeliverRawRecord(&view, {0, 0, 0, 0, 0});
    EXPECT_FALSE(Shown("FSSTATEH"));
}

TEST(ModeViewOfAnUngatedPlugin, ShowsEveryLineAndKeepsThem)
{
    // A plug-in whose profile gates no controls (and warns about nothing).
    static const Gate24Profile ungated;
    CGate24ModeView view(ungated);
    view.InitialUpdate();
    DeliverRecord(&view, 5, 4, 5);
    for (const char* group : {"FSENB", "FSSTATEH", "FSSTATEL", "Enable VCC/VEE"})
        EXPECT_TRUE(view.Form()->CommandBox(QString::fromLatin1(group))->isVisibleTo(&view)) << group;
}
