// The Rendle register view, driven through its widgets against a recording host, with its
// pollers' clocks turned by hand.

#include "CColorStatic.h"
#include "CDigiStatic.h"
#include "CLedButton.h"
#include "CRendleRegisterView.h"
#include "LayoutChecks.h"
#include "ManualPollTimer.h"
#include "RendleRegisters.h"
#include "SmallFakeHost.h"
#include "SmallModuleFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

using R = RendleRegisters;

namespace {
class RendleViewTest : public SmallModuleFixture
{
protected:
    void SetUp() override
    {
        SmallModuleFixture::SetUp();
        view = std::make_unique<CRendleRegisterView>();
        auto status = std::make_unique<ManualPollTimer>();
        auto current = std::make_unique<ManualPollTimer>();
        statusTimer = status.get();
        currentTimer = current.get();
        view->StatusPoller().SetTimer(std::move(status));
        view->CurrentPoller().SetTimer(std::move(current));
        view->SetClock([this] { return now; });
        view->InitialUpdate();
        startLog = SmallFakeHost::Log();
        view->show();
        SmallFakeHost::Reset();
    }
    void TearDown() override
    {
        view.reset();
        SmallModuleFixture::TearDown();
    }

    QWidget* widget(int id) const { return view->findChild<QWidget*>(QString::number(id)); }
    void click(int id) { ClickControl(view.get(), id); }
    QComboBox* combo(int id) const { return view->findChild<QComboBox*>(QString::number(id)); }
    // The user picks entry `index`.
    void pick(int id, int index)
    {
        QComboBox* box = combo(id);
        ASSERT_NE(box, nullptr) << id;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    QString shown(int id) const { return combo(id)->currentText(); }
    // The cells of a register as a number.
    std::uint16_t row(int reg) const
    {
        std::uint16_t v = 0;
        for (int bit = 0; bit < R::kCells; ++bit)
            if (view->Cell(reg, bit)->IsSet())
                v |= std::uint16_t(1u << bit);
        return v;
    }
    QStringList takeLog()
    {
        const QStringList log = SmallFakeHost::Log();
        SmallFakeHost::Reset();
        return log;
    }
    void reply(std::uint16_t word) { DeliverReply(view.get(), word, 16); }

    std::unique_ptr<CRendleRegisterView> view;
    ManualPollTimer* statusTimer = nullptr;
    ManualPollTimer* currentTimer = nullptr;
    std::chrono::steady_clock::time_point now{};
    QStringList startLog;
};
} // namespace

TEST_F(RendleViewTest, StartsAsTheFormSaysAndWritesItsCells)
{
    // Outputs 0, 1, 6 low and 5 high; nothing else until the poller's first step.
    EXPECT_EQ(startLog, QStringList{"out 20/63"});
    EXPECT_EQ(shown(3002), QStringLiteral("7.0"));
    EXPECT_EQ(shown(3004), QStringLiteral("2.0"));
    EXPECT_EQ(shown(3017), QStringLiteral("No"));
    EXPECT_FALSE(combo(3012)->isEnabled());
    EXPECT_EQ(row(R::Control), 0) << "the combos' start is not copied into the cells";
    EXPECT_TRUE(view->findChild<QRadioButton*>("3018")->isChecked());
    EXPECT_TRUE(view->findChild<QRadioButton*>("3022")->isChecked());
    EXPECT_TRUE(view->findChild<QRadioButton*>("3025")->isChecked());
    EXPECT_EQ(view->findChild<QSlider*>("3026")->value(), 4);
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 1);
    EXPECT_EQ(view->CurrentDisplay()->Text(), QStringLiteral("0.00"));
    EXPECT_TRUE(takeLog().isEmpty());

    // OT and FRM of "Status"; the mode and direction picks of the control register; "Over
    // Voltage Protection" in the mask.
    click(1015);
    click(1026);
    click(1029);
    pick(3005, 1);
    pick(3007, 1);
    pick(3002, 3);
    click(1059);
    pick(3033, 1);
    click(1044);
    EXPECT_TRUE(combo(3012)->isEnabled());
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 a801", "spi 16 e302", "spi 16 d000"}));

    // A click on MODE picks "H-Bridge" and locks "Recirculation" again.
    click(1048);
    EXPECT_EQ(shown(3005), QStringLiteral("H-Bridge"));
    EXPECT_FALSE(combo(3012)->isEnabled());

    // Clear Bits of the control register: cells white, six combos on their first entries,
    // whatever the cells say ("H-Bridge" and "Yes" with MODE and CL clear).
    click(1062);
    EXPECT_EQ(row(R::Control), 0);
    EXPECT_EQ(shown(3002), QStringLiteral("5.4"));
    EXPECT_EQ(shown(3005), QStringLiteral("H-Bridge"));
    EXPECT_EQ(shown(3017), QStringLiteral("Yes"));
    click(1060);
    EXPECT_EQ(row(R::FaultMask), 0);
    EXPECT_EQ(shown(3033), QStringLiteral("Enabled"));
    EXPECT_TRUE(takeLog().isEmpty()) << "Clear Bits sends nothing";
}

// The scale labels stand under the ticks of their positions, however wide the view is, and
// the caption beside the slider.
TEST_F(RendleViewTest, TheDutyScaleStandsUnderItsTicksAtAnyWidth)
{
    const QStringList scale = {"10", "20", "30", "40", "50", "60", "70", "80", "90"};
    QSlider* slider = view->findChild<QSlider*>("3026");
    std::vector<int> sliderWidths;
    for (const int width : {1000, 1800}) {
        view->resize(width, 800);
        settleLayouts({view.get(), slider});
        sliderWidths.push_back(slider->width());
        const QString faults = dutyScaleFaults(slider, scale, QStringLiteral("Duty Cycle (%)"));
        EXPECT_TRUE(faults.isEmpty()) << "at " << width << ": " << faults.toStdString();
    }
    EXPECT_GT(sliderWidths.back(), sliderWidths.front() + 100) << "the slider follows the view's width";
}

TEST_F(RendleViewTest, AReadPaintsTheReplyToTheFrameAfterItsReadFrame)
{
    // Read of the control register: the chip answers in the next frame, so the read word goes
    // twice at once; the first reply belongs to the frame before, the second is painted and
    // its combos follow.
    click(1058);
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 6000", "spi 16 6000"}));
    EXPECT_EQ(view->Reading(), R::Control);
    reply(0x1FFF);
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_EQ(row(R::Control), 0);
    reply(1u << R::ILIM0 | 1u << R::ILIM1 | 1u << R::SR0);
    EXPECT_EQ(row(R::Control), 0x0320);
    EXPECT_EQ(shown(3005), QStringLiteral("Half-Bridge"));
    EXPECT_TRUE(combo(3012)->isEnabled());
    EXPECT_EQ(shown(3002), QStringLiteral("10.7"));
    EXPECT_EQ(shown(3004), QStringLiteral("16.0"));
    EXPECT_EQ(view->Reading(), -1);
    reply(0x0000);
    EXPECT_EQ(row(R::Control), 0x0320) << "no read is waiting";
    EXPECT_TRUE(takeLog().isEmpty());

    // A Write clicked before the read's replies came back goes after the frame that fetches
    // the answer: the answer is the read's own.
    click(1043);
    click(1044);
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 4000", "spi 16 4000", "spi 16 c000"}));
    reply(0x0ABC);
    EXPECT_EQ(row(R::FaultMask), 0);
    reply(0x1001);
    EXPECT_EQ(row(R::FaultMask), 0x1001);
    EXPECT_EQ(shown(3033), QStringLiteral("Disabled"));
    reply(0x0DEF); // the Write's
    EXPECT_EQ(row(R::FaultMask), 0x1001);

    // A newer Read supersedes the older: only the newer register is painted.
    click(1028);
    click(1013);
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 2000", "spi 16 2000", "spi 16 0", "spi 16 0"}));
    reply(0x0111); // to the read of "Status"
    reply(0x0222); // to its fetch: the answer to a read that was superseded
    reply(0x0333); // to the read of "Device Identification"
    reply(0x0003);
    EXPECT_EQ(row(R::DeviceId), 0x0003);
    EXPECT_EQ(row(R::Status), 0);

    // Status packets and the firmware record never complete a read.
    click(1028);
    reply(0x0000);
    DeliverRaw(view.get(), 0, {0x80, 0xFA, 5, 4, 7});
    DeliverRaw(view.get(), 0x20000, {0x80, 2, 0, 0, 1, 0});
    EXPECT_EQ(view->Reading(), R::Status);
    reply(0x0801);
    EXPECT_EQ(row(R::Status), 0x0801);

    // A read frame the host refused leaves no read waiting; hiding the view forgets one.
    SmallFakeHost::SetResult(false);
    click(1058);
    EXPECT_EQ(view->Reading(), -1);
    SmallFakeHost::SetResult(true);
    click(1058);
    view->hide();
    EXPECT_EQ(view->Reading(), -1);
    view->show();
    reply(0x0000);
    reply(0x1FFF);
    EXPECT_EQ(row(R::Control), 0x0320);
}

TEST_F(RendleViewTest, ThePollerReadsFourRegistersOnceThenAsksForTheFaultInput)
{
    // The first pass reads 3, 2, 0, 1, one read at a time, 100 ms apart; a read still
    // waiting for its reply holds the next one back.
    const std::uint16_t values[] = {0x0808, 0x1000, 0x0003, 0x0004};
    const int order[] = {R::Control, R::FaultMask, R::DeviceId, R::Status};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(statusTimer->Fire());
        const QString word = QStringLiteral("spi 16 %1").arg(R::ReadWord(order[i]), 0, 16);
        QStringList sent{word, word};
        if (i == 3)
            sent << QStringLiteral("cmd 2 0"); // right after the last read
        EXPECT_EQ(takeLog(), sent) << i;
        EXPECT_EQ(view->Reading(), order[i]);
        if (i < 3) {
            EXPECT_EQ(statusTimer->Delay(), CRendleRegisterView::kReadSpacingMs);
            ASSERT_TRUE(statusTimer->Fire());
            EXPECT_TRUE(takeLog().isEmpty()) << "waits for the read in hand";
        }
        reply(0x0000);
        reply(values[i]);
        EXPECT_EQ(row(order[i]), values[i]);
    }
    // Then the input status every 500 ms.
    EXPECT_EQ(statusTimer->Delay(), CRendleRegisterView::kPollMs);
    ASSERT_TRUE(statusTimer->Fire());
    ASSERT_TRUE(statusTimer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"cmd 2 0", "cmd 2 0"}));
    EXPECT_EQ(statusTimer->Delay(), CRendleRegisterView::kPollMs);
    EXPECT_EQ(shown(3005), QStringLiteral("H-Bridge"));

    // A read whose replies never come holds the first pass back only until it is overdue.
    view->hide();
    EXPECT_FALSE(statusTimer->Fire()) << "a hidden view does not poll";
    view->show();
    view->show(); // shown again while shown: still one run
    ASSERT_TRUE(statusTimer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 6000", "spi 16 6000"}));
    ASSERT_TRUE(statusTimer->Fire());
    EXPECT_TRUE(takeLog().isEmpty());
    now += std::chrono::seconds(1);
    ASSERT_TRUE(statusTimer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"spi 16 4000", "spi 16 4000"}));
}

TEST_F(RendleViewTest, TheLampShowsTheFaultInputAndTheDisplayTheCurrent)
{
    DeliverRaw(view.get(), 0x20000, {0x80, 2, 0, 0, 0, 1});
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 0);
    DeliverRaw(view.get(), 0x20000, {0x80, 2, 0, 0, 1, 0});
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 1);

    // Full scale: 6600 mA from the dongle, shown as 98 % of it.
    DeliverRaw(view.get(), 0x10000, {0x80, 1, 0, 0, 0xFF, 0xFF});
    EXPECT_EQ(view->CurrentDisplay()->Text(), QStringLiteral("6468.0"));
    EXPECT_EQ(view->findChild<QLabel*>("1824")->text(), QStringLiteral("6468.0"));
    DeliverRaw(view.get(), 0x10000, {0x80, 1, 0, 0, 0, 0});
    EXPECT_EQ(view->CurrentDisplay()->Text(), QStringLiteral("0.0"));

    // "Read Current" asks once; the continuous reading asks every 500 ms while it is on and
    // the view is shown.
    click(3028);
    EXPECT_EQ(takeLog(), QStringList{"cmd 1 7"});
    auto* continuous = view->findChild<QPushButton*>("3029");
    EXPECT_EQ(continuous->text(), QStringLiteral("Read Current Continuously"));
    click(3029);
    EXPECT_EQ(continuous->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(widget(3028)->isEnabled());
    ASSERT_TRUE(currentTimer->Fire());
    EXPECT_EQ(currentTimer->Delay(), CRendleRegisterView::kPollMs);
    ASSERT_TRUE(currentTimer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"cmd 1 7", "cmd 1 7"}));
    view->hide();
    EXPECT_FALSE(currentTimer->Fire());
    view->show();
    ASSERT_TRUE(currentTimer->Fire());
    EXPECT_EQ(takeLog(), QStringList{"cmd 1 7"});
    click(3029);
    EXPECT_EQ(continuous->text(), QStringLiteral("Read ADC Continuously"));
    EXPECT_TRUE(widget(3028)->isEnabled());
    EXPECT_FALSE(currentTimer->Fire());
}

TEST_F(RendleViewTest, TheParallelPanelDrivesOutputsAndPwm)
{
    // Reverse, then Start with the form's 5000 Hz at 50 %.
    click(3021);
    EXPECT_TRUE(takeLog().isEmpty());
    click(3019);
    EXPECT_EQ(takeLog(), (QStringList{"out 2/3", "cmd 3 81138832"}));

    // The slider resends while running; Disable Yes does not, Disable No does.
    view->findChild<QSlider*>("3026")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    click(3024);
    click(3025);
    EXPECT_EQ(takeLog(), (QStringList{"out 2/3", "cmd 3 8113883c", "out 42/40", "out 2/40", "out 2/3", "cmd 3 8113883c"}));

    // "Enable: No" drops output 5 and puts the combos back without their cells.
    pick(3005, 1);
    pick(3012, 1);
    pick(3004, 7);
    click(3023);
    EXPECT_EQ(takeLog(), QStringList{"out 2/20"});
    EXPECT_EQ(shown(3005), QStringLiteral("H-Bridge"));
    EXPECT_EQ(shown(3004), QStringLiteral("2.0"));
    EXPECT_EQ(shown(3012), QStringLiteral("High-Side"));
    EXPECT_FALSE(combo(3012)->isEnabled());
    EXPECT_EQ(shown(3017), QStringLiteral("No"));
    EXPECT_EQ(row(R::Control), 0x00E0) << "only VIN1 and VIN2 are cleared";

    // Stop in "H-Bridge" sends the direction outputs as they stand; in "Half-Bridge" with
    // "High-Side" it drives both high.
    click(3020);
    EXPECT_EQ(takeLog(), (QStringList{"out 2/3", "cmd 3 113883c"}));
    pick(3005, 1);
    click(3020);
    EXPECT_EQ(takeLog(), (QStringList{"out 3/3", "cmd 3 513883c"}));
    view->findChild<QSlider*>("3026")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(takeLog().isEmpty()) << "the slider sends nothing while stopped";
}

TEST(RendleView, NothingIsSentForAViewThatIsGone)
{
    TestEnvironment::reset();
    SmallHostWindow host;
    Small().Reset();
    SmallModule::Init(&host, &SmallFakeHost::Send);
    Small().InitDataWordFunction(&SmallFakeHost::DataWord);
    SmallFakeHost::Reset();
    {
        // Real timers: the first step is due once the event loop comes round.
        CRendleRegisterView view;
        view.InitialUpdate();
        view.show();
        view.ToggleContinuousCurrent();
        SmallFakeHost::Reset();
        EXPECT_TRUE(view.StatusPoller().Running());
        EXPECT_TRUE(view.CurrentPoller().Running());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty()) << SmallFakeHost::Log().join(", ").toStdString();
    Small().Reset();
}
