// The Orrick views on the 24-bit base: the board's dispatch, its firmware notice, the
// pulse-test view's commands, lamp, display and poller, the mode view.

#include "CBaseView.h"
#include "CDigiStatic.h"
#include "CLedButton.h"
#include "COrrickModeView.h"
#include "COrrickPulseTestView.h"
#include "Gate24Module.h"
#include "LayoutChecks.h"
#include "ManualPollTimer.h"
#include "RecordingNotifier.h"
#include "SmallFakeHost.h"
#include "SmallModule.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// An Orrick view that records what the dispatch hands it.
class ProbeView : public CBaseView
{
public:
    // An empty form gives a view with no controls of its own, so these tests watch only what the
    // dispatch routes to the overrides below.
    ProbeView() : CBaseView(regrows::FormSpec::Empty(5004)) {}
    QStringList seen;
    // Records the reply first, then keeps the base view's own handling, so a routed reply still
    // has its normal effect.
    void PaintReply() override
    {
        seen << QStringLiteral("reply");
        CBaseView::PaintReply();
    }
    void OnAdcValue(float value) override { seen << QString::asprintf("adc %.1f", double(value)); }
    void OnDigitalInput(bool on) override { seen << QStringLiteral("input %1").arg(on); }
    // This two-line overload logs a fixed text that no row expects, so an input packet that
    // reaches it instead of the one-line overload fails the table.
    void OnDigitalInput(bool high, bool low) override { seen << QStringLiteral("fault lines"); }
};

const QString kNotice559 = QStringLiteral(
    "SPI Dongle firmware  (v5.5.9)  may not work properly with this device. Please update it to version 5.6.0.\r\n\r\n"
    "Select \"Update Firmware\" from the \"USB to SPI Dongle\" menu for instuctions on how to update the firmware.");

// Each test starts with a fresh environment, fake host and module, with the host's send and
// data-word hooks wired before any view is built.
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
    // Resetting the module here keeps its state, such as a firmware notice already given, from
    // leaking into the next test.
    void TearDown() override { gate24::Module().Reset(); }
    SmallHostWindow host;
    RecordingNotifier notices;
    // Declared after the recorder, so it is built after it and destroyed before it; every notice
    // raised during the test lands in the recorder.
    ScopedNotifier scoped{&notices};
};

// Builds the five-byte packet that the tests treat as the dongle's firmware version record; each
// version part is cut to one byte.
std::vector<std::uint8_t> record(int major, int minor, int patch)
{
    return {0x80, 0xFA, std::uint8_t(major), std::uint8_t(minor), std::uint8_t(patch)};
}
} // namespace

TEST_F(OrrickViewTest, TheBoardsMessagesReachTheirOperations)
{
    ProbeView view;
    // Status rows differ only in the last two bytes: 0,1 gives "input 0" and 1,0 gives "input 1".
    // A packet needs both the matching wParam and command byte plus the leading 0x80 before it
    // reaches a handler.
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
        // An empty expectation becomes an empty list, because QStringList{""} would hold one blank
        // entry and never match.
        EXPECT_EQ(view.seen, QString::fromLatin1(r.seen).isEmpty() ? QStringList() : QStringList{QString::fromLatin1(r.seen)})
            << r.seen;
    }
    // No row, not even the all-zero five-byte one, may raise a notice.
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(OrrickViewTest, OldDongleFirmwareIsNoticedOncePerLoad)
{
    ProbeView view;
    COrrickPulseTestView other;
    // The second 5.5.9 record and the 5.4.7 record from another view add nothing, so one notice is
    // given per module load and shared across views.
    DeliverRaw(&view, 0, record(5, 5, 9));
    DeliverRaw(&view, 0, record(5, 5, 9));
    DeliverRaw(&other, 0, record(5, 4, 7));
    EXPECT_EQ(notices.texts(), QStringList{kNotice559});
    EXPECT_TRUE(view.seen.isEmpty()); // a record is no reply

    // From 5.6.0 on nothing is said.
    notices.clear();
    // Only a module reset and re-init clear the once-per-load memory, so a later old version can
    // be noticed again.
    gate24::Module().Reset();
    SmallModule::Init(&host, &SmallFakeHost::Send);
    DeliverRaw(&view, 0, record(5, 6, 0));
    DeliverRaw(&view, 0, record(6, 0, 0));
    EXPECT_EQ(notices.count(), 0);
    DeliverRaw(&view, 0, record(5, 4, 6));
    // 5.6.0 and 6.0.0 stay silent, while 5.4.6 is still noticed.
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(OrrickViewTest, ViewsAnnounce24BitWordsAndTheModeViewKeepsEveryLineButton)
{
    COrrickPulseTestView pulse;
    // Building and showing the view sends exactly one host message, which asks for 24-bit words.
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
    // The old-firmware record arrives before the button is checked, so the button's visibility
    // shows that no firmware gate applies.
    DeliverRaw(&mode, 0, record(5, 4, 6));
    auto* vccHigh = mode.findChild<QPushButton*>(QStringLiteral("VCCVEE.High"));
    ASSERT_NE(vccHigh, nullptr);
    EXPECT_TRUE(vccHigh->isVisible());
    // Clears what the record and start-up logged, so the log holds only the two clicks.
    SmallFakeHost::Reset();
    QTest::mouseClick(vccHigh, Qt::LeftButton);
    QTest::mouseClick(mode.findChild<QPushButton*>(QStringLiteral("FSSTATEL.Low")), Qt::LeftButton);
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"cmd 10 1", "cmd 8 0"}));
    // A status packet reaches the mode view without effect.
    DeliverRaw(&mode, 0x50000, {0x80, 5, 0, 0, 1, 0});
}

namespace {
// The pulse-test view, shown, with its poller's clock turned by hand.
class PulseTestViewTest : public OrrickViewTest
{
protected:
    void SetUp() override
    {
        OrrickViewTest::SetUp();
        view = std::make_unique<COrrickPulseTestView>();
        // The manual timer is swapped in before InitialUpdate and show, so the poller never arms a
        // real timer. The raw pointer stays valid while the view owns it.
        auto manual = std::make_unique<ManualPollTimer>();
        timer = manual.get();
        view->StatusPoller().SetTimer(std::move(manual));
        view->InitialUpdate();
        view->show();
        QCoreApplication::processEvents();
        // Start-up messages are dropped, so each test sees only the host messages it causes.
        host.messages.clear();
    }
    void TearDown() override
    {
        // The view goes before the module reset, so it is destroyed while the module it talks to
        // is still set up.
        view.reset();
        OrrickViewTest::TearDown();
    }
    void click(int id) { ClickControl(view.get(), id); }
    // Reads the log and then empties it, so each expectation sees only the commands of its own
    // step.
    QStringList takeLog()
    {
        const QStringList log = SmallFakeHost::Log();
        SmallFakeHost::Reset();
        return log;
    }
    QComboBox* frequency() const { return view->findChild<QComboBox*>(QStringLiteral("2840")); }
    QSlider* duty() const { return view->findChild<QSlider*>(QStringLiteral("2097")); }
    void pickFrequency(int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only for user picks, so
        // the signal is emitted by hand to act like a user.
        frequency()->setCurrentIndex(index);
        Q_EMIT frequency()->activated(index);
    }

    std::unique_ptr<COrrickPulseTestView> view;
    ManualPollTimer* timer = nullptr;
};
} // namespace

// The scale labels stand under the ticks of their positions, however wide the view is, and
// the caption beside the slider.
TEST_F(PulseTestViewTest, TheDutyScaleStandsUnderItsTicksAtAnyWidth)
{
    const QStringList scale = {"10", "20", "30", "40", "50", "60", "70", "80", "90"};
    std::vector<int> sliderWidths;
    for (const int width : {800, 1500}) {
        view->resize(width, 800);
        // Layouts are settled before the measurement, so widths and label positions match the new
        // size.
        settleLayouts({view.get(), duty()});
        sliderWidths.push_back(duty()->width());
        const QString faults = dutyScaleFaults(duty(), scale, QStringLiteral("Duty Cycle (%)"));
        EXPECT_TRUE(faults.isEmpty()) << "at " << width << ": " << faults.toStdString();
    }
    EXPECT_GT(sliderWidths.back(), sliderWidths.front() + 100) << "the slider follows the view's width";
}

TEST_F(PulseTestViewTest, EachLineButtonSendsItsCommand)
{
    // The form starts on these radios without sending anything for them.
    for (int id : {2873, 2874, 2875, 2876, 2877, 2834, 2835})
        EXPECT_TRUE(view->findChild<QRadioButton*>(QString::number(id))->isChecked()) << id;
    EXPECT_TRUE(takeLog().isEmpty());

    const struct
    {
        int id;
        const char* sent;
    } rows[] = {
        {2829, "cmd 1 1"}, {2873, "cmd 1 0"}, {2830, "cmd 2 1"}, {2874, "cmd 2 0"}, {2831, "cmd 3 0"},
        {2875, "cmd 3 1"}, {2832, "cmd 4 1"}, {2876, "cmd 4 0"}, {2833, "cmd 7 1"}, {2877, "cmd 7 0"},
        {2834, "cmd 8 0"}, {2878, "cmd 8 1"}, {2835, "cmd 9 1"}, {2879, "cmd 9 0"},
    };
    for (const auto& r : rows) {
        click(r.id);
        EXPECT_EQ(takeLog(), QStringList{QLatin1String(r.sent)}) << r.id;
    }
    EXPECT_TRUE(host.messages.empty()) << "no SPI word format changes";
}

TEST_F(PulseTestViewTest, PwmCodesFollowFrequencyAndDutyWhileRunning)
{
    EXPECT_EQ(frequency()->currentText(), QStringLiteral("4KHz"));
    EXPECT_EQ(duty()->value(), 4);
    // Stopped: neither the slider nor the frequency sends.
    duty()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    pickFrequency(7);
    EXPECT_TRUE(takeLog().isEmpty());
    // Duty and frequency are put back to 4 and index 2 before Start, so Start sends the code for
    // those settings.
    duty()->setValue(4);
    pickFrequency(2);

    click(2088);
    EXPECT_EQ(takeLog(), QStringList{"cmd 6 405"});
    EXPECT_TRUE(view->Running());
    pickFrequency(7);
    duty()->triggerAction(QAbstractSlider::SliderToMinimum);
    duty()->triggerAction(QAbstractSlider::SliderToMaximum);
    // At index 7, the trailing part of the code falls as the duty rises: 05 at position 4, 09 at
    // the minimum and 01 at the maximum.
    EXPECT_EQ(takeLog(), (QStringList{"cmd 6 2805", "cmd 6 2809", "cmd 6 2801"}));
    click(2089);
    // Stop sends code 0, and later changes stay silent until the next Start. Start then sends the
    // settings chosen while stopped: 102.
    EXPECT_EQ(takeLog(), QStringList{"cmd 6 0"});
    pickFrequency(0);
    duty()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_TRUE(takeLog().isEmpty());
    click(2088);
    EXPECT_EQ(takeLog(), QStringList{"cmd 6 102"});
}

TEST_F(PulseTestViewTest, TheLampAndDisplayShowWhatTheBoardAnswers)
{
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 0);
    EXPECT_EQ(view->CurrentDisplay()->Text(), QStringLiteral("0.0"));
    // The lamp follows the same rule as the dispatch table: last two bytes 1,0 light it and 0,1
    // put it out.
    DeliverRaw(view.get(), 0x50000, {0x80, 5, 0, 0, 1, 0});
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 1);
    DeliverRaw(view.get(), 0x50000, {0x80, 5, 0, 0, 0, 1});
    EXPECT_EQ(view->StatusLamp()->GetLedState(), 0);
    DeliverRaw(view.get(), 0xA0000, {0x80, 10, 0, 0, 0x80, 0x00});
    EXPECT_EQ(view->CurrentDisplay()->Text(), QStringLiteral("3141.6"));
    // The display and label 2070 show the same text.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("2070"))->text(), QStringLiteral("3141.6"));
}

TEST_F(PulseTestViewTest, PollsOnlyWhileShown)
{
    // Both answers are asked for at once and every 500 ms.
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(timer->Delay(), COrrickPulseTestView::kPollMs);
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"cmd 5 0", "cmd 10 8", "cmd 5 0", "cmd 10 8"}));
    view->hide();
    // Fire returns false when nothing is due, so hiding the view ends the run without one more
    // step.
    EXPECT_FALSE(timer->Fire());
    EXPECT_TRUE(takeLog().isEmpty());
    view->show();
    view->show();
    // Showing the view twice starts only one run, and its first step is due at once.
    EXPECT_EQ(timer->Delay(), 0);
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(takeLog(), (QStringList{"cmd 5 0", "cmd 10 8"}));
}

TEST_F(OrrickViewTest, APulseTestViewThatIsGoneSendsNothing)
{
    {
        // The view keeps its real timers here, so any step still queued at destruction would run
        // in the processEvents call below.
        COrrickPulseTestView view; // real timers
        view.InitialUpdate();
        view.show();
        EXPECT_TRUE(view.StatusPoller().Running());
    }
    QCoreApplication::processEvents();
    // An empty log shows that destroying the view cancelled the queued first step.
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty());
}
