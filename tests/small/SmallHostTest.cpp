// The small plug-ins as the program loads them: copied into a Plugins folder, found by the
// real host, their views opened from the device tree and talking to the simulated chips.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CLedButton.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "HostHarness.h"
#include "KestrowChip.h"
#include "OrrickChip.h"
#include "RecordingNotifier.h"
#include "RendleChip.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void click(QWidget* view, const char* id)
{
    QWidget* w = view->findChild<QWidget*>(QLatin1String(id));
    ASSERT_NE(w, nullptr) << id;
    userClick(w);
}

bool isSet(QWidget* view, int id)
{
    auto* cell = view->findChild<CColorStatic*>(QString::number(id));
    return cell && cell->IsSet();
}

// The cells of a row (first id = bit 0) as a number.
int rowValue(QWidget* view, int firstId, int cells = 8)
{
    int value = 0;
    for (int bit = 0; bit < cells; ++bit)
        value |= isSet(view, firstId + bit) << bit;
    return value;
}

// The dongle's log from `from` on, as "spi XX" (8-bit words), "out XX" (outputs-only frames)
// and "cmd K VALUE" lines.
QStringList transcript(const SimDongle& dongle, std::size_t from)
{
    QStringList lines;
    const auto log = dongle.OutLog();
    for (std::size_t i = from; i < log.size(); ++i) {
        const SimOutRecord& r = log[i];
        if (r.kind == SimOutRecord::Kind::Word && r.bitCount == 8 && !r.mosi.empty())
            lines << QStringLiteral("spi %1").arg(r.mosi[0], 2, 16, QLatin1Char('0'));
        else if (r.kind == SimOutRecord::Kind::OutputsOnly)
            lines << QStringLiteral("out %1").arg(r.outputs, 2, 16, QLatin1Char('0'));
        else if (r.kind == SimOutRecord::Kind::Command)
            lines << QStringLiteral("cmd %1 %2").arg(r.commandKind).arg(r.commandValue, 8, 16, QLatin1Char('0'));
    }
    return lines;
}
// Dongle commands of `kind` written so far.
int commandsSent(const SimDongle& dongle, int kind)
{
    int n = 0;
    for (const SimOutRecord& r : dongle.OutLog())
        n += r.kind == SimOutRecord::Kind::Command && r.commandKind == kind;
    return n;
}

// What the digit display `id` shows.
QString displayed(QWidget* view, const char* id)
{
    QWidget* display = view->findChild<QWidget*>(QLatin1String(id));
    return display ? display->property("text").toString() : QString();
}
} // namespace

TEST(SmallHostTest, TheHostListsEachBuildsGroupAndAdoptsItsFrameFormat)
{
    TestEnvironment::reset();
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    HostHarness host({QStringLiteral("ZelkorRendle"), QStringLiteral("ZelkorKestrow"), QStringLiteral("ZelkorOrrick")},
                     std::make_shared<RendleChip>());
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(host.Groups(QStringLiteral("Sollan/Rendle")), QStringList{QStringLiteral("Registers")});
    EXPECT_EQ(host.Groups(QStringLiteral("Kestrow")), QStringList{QStringLiteral("Kestrow Reg")});
    EXPECT_EQ(host.Groups(QStringLiteral("Orrick")), QStringList{QStringLiteral("PWM Test")});
    const int startNotices = notices.count();

    CFormView* rendle = host.Open(QStringLiteral("Sollan/Rendle"), QStringLiteral("Registers"));
    ASSERT_NE(rendle, nullptr);
    EXPECT_STREQ(rendle->metaObject()->className(), "CRendleRegisterView");
    ASSERT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 16; }));
    EXPECT_EQ(host.App().Writer().Settings().spiType, 1u);

    CFormView* kestrow = host.Open(QStringLiteral("Kestrow"), QStringLiteral("Kestrow Reg"));
    ASSERT_NE(kestrow, nullptr);
    EXPECT_STREQ(kestrow->metaObject()->className(), "CKestrowRegisterView");
    ASSERT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 8; }));
    EXPECT_EQ(host.App().Writer().Settings().spiType, 0u);

    // Orrick warns about the dongle's 5.4.7 once, however often its view is switched to.
    CFormView* orrick = host.Open(QStringLiteral("Orrick"), QStringLiteral("PWM Test"));
    ASSERT_NE(orrick, nullptr);
    EXPECT_STREQ(orrick->metaObject()->className(), "COrrickPulseTestView");
    ASSERT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 24; }));
    host.Open(QStringLiteral("Kestrow"), QStringLiteral("Kestrow Reg"));
    host.Open(QStringLiteral("Orrick"), QStringLiteral("PWM Test"));
    const QStringList texts = notices.texts().mid(startNotices);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("SPI Dongle firmware  (v5.4.7)  may not work properly with this device. "
                                                   "Please update it to version 5.6.0.")));
}

TEST(SmallHostTest, KestrowRunsInitWritesAndReadsTheGateDriver)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<KestrowChip>();
    HostHarness host({QStringLiteral("ZelkorKestrow")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Kestrow"), QStringLiteral("Kestrow Reg"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 8; }));
    const std::size_t before = host.Dongle().OutLog().size();

    click(view, "3034"); // INIT
    const QStringList init = {"out 00", "out 02", "spi 6f", "spi 7f", "spi 20", "spi 30", "spi 48", "spi 6f",
                              "spi 7f", "out 03", "out 23", "out 63", "out e3", "out e7", "out ef", "out ff",
                              "out fb", "out f3", "out e3", "out c3", "out 83", "out 03", "out 23", "out 63",
                              "out e3"};
    EXPECT_EQ(transcript(host.Dongle(), before), init);
    // Out of reset, latches cleared, everything unmasked, "No Desat Mode".
    EXPECT_FALSE(chip->InReset());
    EXPECT_EQ(chip->Value(KestrowChip::StatusLatch), 0x00);
    EXPECT_EQ(chip->Value(KestrowChip::Mask), 0x00);
    EXPECT_EQ(chip->Value(KestrowChip::Mode), 0x08);

    // Mask bits 0 and 6 written and read back.
    click(view, "1017");
    click(view, "1023");
    click(view, "1063"); // Clear Bits: the cells only
    EXPECT_EQ(rowValue(view, 1017), 0);
    click(view, "1017");
    click(view, "1023");
    click(view, "1032");
    ASSERT_TRUE(waitUntil([&] { return chip->Value(KestrowChip::Mask) == 0x41; }));
    click(view, "1063");
    click(view, "1029");
    ASSERT_TRUE(waitUntil([&] { return rowValue(view, 1017) == 0x41; }));

    // What the chip latches and its mode come back on Read.
    chip->SetValue(KestrowChip::StatusLatch, 0x09);
    click(view, "1026");
    ASSERT_TRUE(waitUntil([&] { return rowValue(view, 1000) == 0x09; }));
    click(view, "1028");
    ASSERT_TRUE(waitUntil([&] { return rowValue(view, 1009) == 0x08; }));

    // PWM through the dongle's command.
    const std::size_t pwmFrom = host.Dongle().OutLog().size();
    click(view, "3019");
    click(view, "3020");
    EXPECT_EQ(transcript(host.Dongle(), pwmFrom), (QStringList{"cmd 3 80000a00", "cmd 3 00000a00"}));
}

TEST(SmallHostTest, RendlePollsLightsItsLampShowsTheCurrentAndReadsAndWritesItsRegisters)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<RendleChip>();
    chip->SetRegister(1, 0x0001); // OT latched and not masked: the fault pin is low
    chip->SetRegister(2, 0x1000); // DOV
    chip->SetRegister(3, 0x0300); // ILIM1, ILIM0; MODE 0
    chip->SetLoadCurrent(0xFFFF);
    HostHarness host({QStringLiteral("ZelkorRendle"), QStringLiteral("ZelkorKestrow")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Sollan/Rendle"), QStringLiteral("Registers"));
    ASSERT_NE(view, nullptr);

    // The first pass of the poller reads all four registers; their combos follow.
    ASSERT_TRUE(waitUntil([&] {
        return rowValue(view, 1045, 13) == 0x0300 && rowValue(view, 1030, 13) == 0x1000 &&
               rowValue(view, 1000, 13) == RendleChip::kDeviceId && rowValue(view, 1015, 13) == 0x0001;
    }));
    auto* mode = view->findChild<QComboBox*>(QStringLiteral("3005"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("Half-Bridge"));
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("3002"))->currentText(), QStringLiteral("10.7"));
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("3033"))->currentText(), QStringLiteral("Disabled"));

    // Then it asks for the fault input: the lamp goes out while the fault is latched, and
    // lights again once Write has cleared it (a 1 clears the latch).
    auto* lamp = view->findChild<CLedButton*>(QStringLiteral("3030"));
    ASSERT_TRUE(waitUntil([&] { return lamp->GetLedState() == 0; }));
    click(view, "1029");
    ASSERT_TRUE(waitUntil([&] { return chip->Register(1) == 0; }));
    ASSERT_TRUE(waitUntil([&] { return lamp->GetLedState() == 1; }));
    const int polls = commandsSent(host.Dongle(), 2);
    ASSERT_TRUE(waitUntil([&] { return commandsSent(host.Dongle(), 2) >= polls + 2; }));

    // The bridge enabled (output 5 from the start), the PWM started: the load current.
    click(view, "3019");
    ASSERT_TRUE(waitUntil([&] { return chip->Driving(); }));
    EXPECT_EQ(chip->PwmValue(), 0x84138832u);
    click(view, "3028");
    ASSERT_TRUE(waitUntil([&] { return displayed(view, "3032") == QLatin1String("6468.0"); }));

    // "Activate" written into the chip and read back.
    auto* activate = view->findChild<QComboBox*>(QStringLiteral("3017"));
    activate->setCurrentIndex(0);
    Q_EMIT activate->activated(0);
    click(view, "1059");
    ASSERT_TRUE(waitUntil([&] { return chip->Register(3) == 0x1300; }));
    click(view, "1062");
    EXPECT_EQ(rowValue(view, 1045, 13), 0);
    chip->SetRegister(3, 0x1308);
    click(view, "1058");
    ASSERT_TRUE(waitUntil([&] { return rowValue(view, 1045, 13) == 0x1308; }));
    EXPECT_EQ(mode->currentText(), QStringLiteral("H-Bridge"));
    EXPECT_EQ(activate->currentText(), QStringLiteral("Yes"));

    // Another view shown: this one is hidden, which stops its polling (RendleViewTest), and no
    // poll already on its way goes out after it.
    ASSERT_NE(host.Open(QStringLiteral("Kestrow"), QStringLiteral("Kestrow Reg")), nullptr);
    EXPECT_TRUE(view->isHidden());
    const int atSwitch = commandsSent(host.Dongle(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(commandsSent(host.Dongle(), 2), atSwitch);
}

// The chip answers a frame during the next one: a read and the frame that fetches its answer go
// out together, so a word the program sends continuously meanwhile never takes the answer. The
// last read goes out while the window is busy (a slow paint), which handles nothing until more of
// the continuous send's replies have come than answers are kept: its own came first, and are
// still shown as its own. (A read after it would wait for the window to work through them all.)
TEST(SmallHostTest, ARendleReadBesideAContinuousSendShowsItsOwnRegister)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<RendleChip>();
    HostHarness host({QStringLiteral("ZelkorRendle")}, chip);
    ASSERT_TRUE(host.Start());
    ASSERT_TRUE(host.StartContinuousSend(16, QStringLiteral("2000")));
    CFormView* view = host.Open(QStringLiteral("Sollan/Rendle"), QStringLiteral("Registers"));
    ASSERT_NE(view, nullptr);
    int wrong = 0;
    for (int i = 0; i < 12; ++i) {
        const int value = i % 2 ? 0x1308 : 0x0300;
        chip->SetRegister(3, std::uint16_t(value));
        const int shown = rowValue(view, 1045, 13);
        const auto read = [&] { click(view, "1058"); };
        if (i < 11) {
            read();
        } else {
            EXPECT_TRUE(host.BusyUntilTheAnswersOverflow(read));
        }
        // Each read asks for another value than the one shown: the row changes once an answer
        // is painted, however slow the machine, and that answer must be the read's own.
        waitUntil([&] { return rowValue(view, 1045, 13) != shown; }, 60000);
        if (rowValue(view, 1045, 13) != value)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "reads that showed another frame's answer";
    host.StopContinuousSend();
}

TEST(SmallHostTest, OrrickRunsItsPulseTestsAndPollsOnlyWhileShown)
{
    TestEnvironment::reset();
    RecordingNotifier notices; // the dongle's 5.4.7 is noticed
    ScopedNotifier scoped(&notices);
    auto chip = std::make_shared<OrrickChip>();
    chip->SetMotorCurrent(0x8000);
    HostHarness host({QStringLiteral("ZelkorOrrick"), QStringLiteral("ZelkorKestrow")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Orrick"), QStringLiteral("PWM Test"));
    ASSERT_NE(view, nullptr);
    auto* lamp = view->findChild<CLedButton*>(QStringLiteral("2838"));
    // The status flag is high: the lamp lights; no current while the bridge is off.
    ASSERT_TRUE(waitUntil([&] { return lamp->GetLedState() == 1; }));
    EXPECT_EQ(displayed(view, "2101"), QStringLiteral("0.0"));

    // Enable the bridge through its lines and start the PWM at 4 kHz: the motor current.
    for (const char* id : {"2830", "2873", "2875", "2878", "2833"})
        click(view, id);
    click(view, "2088");
    ASSERT_TRUE(waitUntil([&] { return chip->Driving(); }));
    EXPECT_EQ(chip->Line(8), 1);
    EXPECT_EQ(chip->Line(7), 1);
    EXPECT_EQ(chip->PwmValue(), 0x0405u);
    ASSERT_TRUE(waitUntil([&] { return displayed(view, "2101") == QLatin1String("3141.6"); }));

    // A fault: the flag drops and the current stops.
    chip->SetFault(true);
    ASSERT_TRUE(waitUntil([&] { return lamp->GetLedState() == 0 && displayed(view, "2101") == QLatin1String("0.0"); }));
    click(view, "2089");
    EXPECT_TRUE(waitUntil([&] { return chip->PwmValue() == 0; }));

    // Nothing is asked for while another view is shown (hidden, it stops polling:
    // OrrickViewTest); shown again, it polls again.
    ASSERT_NE(host.Open(QStringLiteral("Kestrow"), QStringLiteral("Kestrow Reg")), nullptr);
    EXPECT_TRUE(view->isHidden());
    const int status = commandsSent(host.Dongle(), 5), current = commandsSent(host.Dongle(), 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(commandsSent(host.Dongle(), 5), status);
    EXPECT_EQ(commandsSent(host.Dongle(), 10), current);
    ASSERT_EQ(host.Open(QStringLiteral("Orrick"), QStringLiteral("PWM Test")), view);
    ASSERT_TRUE(waitUntil([&] { return commandsSent(host.Dongle(), 5) > status && commandsSent(host.Dongle(), 10) > current; }));
}
