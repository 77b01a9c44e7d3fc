// The pulse-test view: the command each test and the PWM send, the one-shot Enable, and the
// PWM controls that need newer dongle firmware.

#include "CJorvanePulseTestView.h"
#include "GateHost.h"
#include "JorvanePulseTests.h"
#include "LayoutChecks.h"
#include "PulseShapePicture.h"
#include "ViewTestSupport.h"

#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

using jorvane::JorvanePulseTests;

namespace {
// The notice both tests expect when Test is clicked with no pending Enable for that same test.
const QString kEnableFirst = QStringLiteral("You must click the Enable button before sending a test pulse.");

// Counts the pixels that are not pure white, so a blank or missing picture counts 0 and a drawn
// pulse shape counts in the hundreds.
int inkedPixels(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y) != QColor(Qt::white);
    return inked;
}
} // namespace

TEST(JorvanePulseTests, EachTestAndPwmSettingGivesItsCommandAndValue)
{
    struct Row
    {
        const char* what;
        int test;
        // List positions go one byte each into the value, the first in the low byte: {2, 2, 4}
        // gives 0x040202.
        std::array<int, 3> positions;
        // Only the double pulse reads the side: command 4 on the high side, 1 on the low. The
        // short-circuit rows keep their command whichever side is given.
        bool highSide;
        JorvanePulseTests::Command command;
    } rows[] = {
        {"double pulse, defaults, high side", JorvanePulseTests::DoublePulse, {0, 0, 0}, true, {4, 0}},
        {"double pulse 30/3/4, low side", JorvanePulseTests::DoublePulse, {2, 2, 4}, false, {1, 0x040202}},
        {"double pulse 100/5/5, high side", JorvanePulseTests::DoublePulse, {9, 6, 6}, true, {4, 0x060609}},
        {"short circuit, defaults", JorvanePulseTests::ShortCircuit, {2, 0, 2}, true, {2, 0x020002}},
        {"short circuit: the side does not matter", JorvanePulseTests::ShortCircuit, {6, 6, 6}, false, {2, 0x060606}},
        {"short circuit 2", JorvanePulseTests::ShortCircuit2, {0, 3, 5}, false, {3, 0x050300}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        JorvanePulseTests tests;
        tests.Enable(r.test);
        EXPECT_EQ(tests.Fire(r.test, r.positions, r.highSide), r.command);
        // Fire consumes the Enable, so a repeat with no new Enable yields no command at all.
        EXPECT_EQ(tests.Fire(r.test, r.positions, r.highSide), std::nullopt) << "one Test per Enable";
    }

    struct Pwm
    {
        int frequency, duty;
        std::uint32_t value;
    } pwm[] = {
        {0, 0, 0x101},  {1, 8, 0x209},  {2, 4, 0x405},  {3, 1, 0x802},   {4, 7, 0xA08},
        {5, 2, 0x1403}, {6, 3, 0x1E04}, {7, 5, 0x2806}, {-1, 4, 0xA05},  {8, 4, 0xA05},
        {2, -1, 0x405}, {2, 9, 0x405},
    };
    // The high byte follows the frequency entry (10KHz gives 0x0A in the view test below) and the
    // low byte is the duty position plus one. A frequency outside 0..7 gives the same byte as
    // entry 4, and a duty outside 0..8 the same as position 4.
    for (const Pwm& p : pwm)
        EXPECT_EQ(JorvanePulseTests::PwmStart(p.frequency, p.duty), (JorvanePulseTests::Command{6, p.value}))
            << p.frequency << " " << p.duty;
    // Stop is the same command with a value of 0.
    EXPECT_EQ(JorvanePulseTests::PwmStop(), (JorvanePulseTests::Command{6, 0}));
}

class PulseTestViewTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        // Shown, so that controls shown later are laid out where a click reaches them.
        view.resize(900, 800);
        view.show();
    }
    bool pwmShown() const
    {
        // Null when the group does not exist, which reads as not shown.
        auto* group = view.findChild<QGroupBox*>(QStringLiteral("PWM"));
        // Checked relative to the view, so the answer holds whether or not the top window itself
        // is visible.
        return group && group->isVisibleTo(&view);
    }
    QSlider* duty() const { return view.findChild<QSlider*>(QStringLiteral("PWM.Duty")); }

    CJorvanePulseTestView view;
};

TEST_F(PulseTestViewTest, EachTestNeedsAnEnableOfItsOwn)
{
    // No Enable yet, so the click gives a notice and sends no command.
    click(&view, QStringLiteral("DPT.Test"));
    EXPECT_TRUE(GateHost::Commands().empty());
    EXPECT_EQ(notices.texts(), QStringList{kEnableFirst});

    notices.clear();
    auto* enable = view.findChild<QPushButton*>(QStringLiteral("DPT.Enable"));
    click(&view, QStringLiteral("DPT.Enable"));
    // Enable greys itself out until a test uses it up.
    EXPECT_FALSE(enable->isEnabled());
    // A Test on the SCT box finds no Enable of its own and adds the second notice.
    click(&view, QStringLiteral("SCT.Test")); // another test's Enable does not count
    click(&view, QStringLiteral("DPT.Test"));
    // Firing the double pulse uses up its Enable and re-enables the button.
    EXPECT_TRUE(enable->isEnabled());
    // This repeat has nothing pending, so it adds the last notice rather than a second {4, 0}.
    click(&view, QStringLiteral("DPT.Test"));
    EXPECT_EQ(GateHost::Commands(), (std::vector<GateHost::Command>{{4, 0}}));
    EXPECT_EQ(notices.texts(), (QStringList{kEnableFirst, kEnableFirst}));
    EXPECT_TRUE(FakeHost::SentFrames().empty()) << "dongle commands only";
}

TEST_F(PulseTestViewTest, TheListsAndTheSideMakeTheValueAndTheCommand)
{
    // The short-circuit lists start at "10", which is position 2. That gives the 0x020002 expected
    // for both SCT and SCT2 below.
    EXPECT_EQ(list(&view, QStringLiteral("SCT.t1"))->currentText(), QStringLiteral("10"));
    EXPECT_EQ(list(&view, QStringLiteral("SCT.t3"))->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(view.findChild<QRadioButton*>(QStringLiteral("DPT.HighSide"))->isChecked());
    choose(&view, QStringLiteral("DPT.t1"), QStringLiteral("30"));
    choose(&view, QStringLiteral("DPT.t2"), QStringLiteral("3"));
    choose(&view, QStringLiteral("DPT.t3"), QStringLiteral("4"));
    view.findChild<QRadioButton*>(QStringLiteral("DPT.LowSide"))->click();
    for (const char* test : {"DPT", "SCT", "SCT2"}) {
        click(&view, QStringLiteral("%1.Enable").arg(QLatin1String(test)));
        click(&view, QStringLiteral("%1.Test").arg(QLatin1String(test)));
    }
    view.findChild<QRadioButton*>(QStringLiteral("DPT.HighSide"))->click();
    click(&view, QStringLiteral("DPT.Enable"));
    click(&view, QStringLiteral("DPT.Test"));
    // The last double pulse keeps the 30/3/4 picks and changes only the command, from 1 (low side)
    // to 4 (high side).
    EXPECT_EQ(GateHost::Commands(),
              (std::vector<GateHost::Command>{{1, 0x040202}, {2, 0x020002}, {3, 0x020002}, {4, 0x040202}}));
    EXPECT_TRUE(notices.texts().isEmpty());
    // Each test shows its pulse shape.
    for (const char* test : {"DPT", "SCT", "SCT2"}) {
        auto* picture = view.findChild<QLabel*>(QStringLiteral("%1.picture").arg(QLatin1String(test)));
        ASSERT_NE(picture, nullptr) << test;
        // A floor of 100 inked pixels tells a drawn shape from an empty or blank pixmap.
        EXPECT_GT(inkedPixels(picture->pixmap()), 100) << test;
    }
}

TEST_F(PulseTestViewTest, ThePwmRunsFromStartToStopAndTakesNewSettingsWhileRunning)
{
    DeliverRecord(&view, 5, 4, 7);
    ASSERT_TRUE(pwmShown());
    EXPECT_EQ(list(&view, QStringLiteral("PWM.Freq"))->currentText(), QStringLiteral("4KHz"));
    EXPECT_EQ(duty()->value(), 4);
    EXPECT_EQ(duty()->maximum(), 8);

    // While the PWM is stopped, setting changes only update the controls.
    duty()->setValue(6); // stopped: nothing
    EXPECT_TRUE(GateHost::Commands().empty());
    choose(&view, QStringLiteral("PWM.Freq"), QStringLiteral("10KHz"));
    duty()->setValue(7);
    click(&view, QStringLiteral("PWM.Start"));
    // Start sends the settings chosen while stopped: 10KHz with duty position 7 gives 0xA08.
    EXPECT_EQ(GateHost::Commands(), (std::vector<GateHost::Command>{{6, 0xA08}}));
    // While running, each change resends at once: duty 2 gives 0xA03, then 1KHz gives 0x103. After
    // Stop, the move to 8 sends nothing.
    duty()->setValue(2);
    choose(&view, QStringLiteral("PWM.Freq"), QStringLiteral("1KHz"));
    click(&view, QStringLiteral("PWM.Stop"));
    duty()->setValue(8);
    EXPECT_EQ(GateHost::Commands(), (std::vector<GateHost::Command>{{6, 0xA08}, {6, 0xA03}, {6, 0x103}, {6, 0}}));
}

// The scale labels stand under the ticks of their positions, however wide the view is, and
// the caption beside the slider.
TEST_F(PulseTestViewTest, TheDutyScaleStandsUnderItsTicksAtAnyWidth)
{
    DeliverRecord(&view, 5, 4, 7);
    ASSERT_TRUE(pwmShown());
    const QStringList scale = {"10", "20", "30", "40", "50", "60", "70", "80", "90"};
    std::vector<int> sliderWidths;
    for (const int width : {700, 1400}) {
        view.resize(width, 800);
        // The slider's width is recorded after the layouts settle, so the comparison below sees
        // the resized geometry.
        settleLayouts({&view, duty()});
        sliderWidths.push_back(duty()->width());
        const QString faults = dutyScaleFaults(duty(), scale, QStringLiteral("Duty Cycle (%)"));
        EXPECT_TRUE(faults.isEmpty()) << "at " << width << ": " << faults.toStdString();
    }
    EXPECT_GT(sliderWidths.back(), sliderWidths.front() + 100) << "the slider follows the view's width";
}

TEST_F(PulseTestViewTest, ThePwmIsShownOnlyForFirmwareFiveFourSevenAndLater)
{
    EXPECT_FALSE(pwmShown()) << "until a record allows it";
    struct Step
    {
        FirmwareVersion version;
        bool shown;
    } steps[] = {{{5, 4, 7}, true}, {{5, 4, 6}, false}, {{5, 5, 0}, true}, {{5, 4, 5}, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.version.Text().toStdString());
        DeliverRecord(&view, s.version.major, s.version.minor, s.version.patch);
        EXPECT_EQ(pwmShown(), s.shown);
        // The double-pulse box stays visible whatever the firmware is.
        EXPECT_TRUE(view.findChild<QGroupBox*>(QStringLiteral("DPT"))->isVisibleTo(&view));
    }
    // The tests work without the PWM.
    click(&view, QStringLiteral("SCT2.Enable"));
    click(&view, QStringLiteral("SCT2.Test"));
    EXPECT_EQ(GateHost::Commands(), (std::vector<GateHost::Command>{{3, 0x020002}}));
}
