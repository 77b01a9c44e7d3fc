// The plug-in as the program loads it: copied into a Plugins folder, found by the real host,
// its views opened from the device tree and talking to the simulated gate driver.

#include "CDongleReader.h"
#include "CFormView.h"
#include "CLedButton.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "HostHarness.h"
#include "JorvaneChip.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "ViewTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QStringList firmwareNotices(const RecordingNotifier& notices)
{
    QStringList out;
    for (const QString& text : notices.texts())
        if (text.startsWith(QStringLiteral("SPI Dongle firmware ")))
            out << text;
    return out;
}

const QString kVersionRequest = QStringLiteral("09 30 00 00 00 00 00 00");

// The commands the dongle was given (kind, value), in order.
std::vector<std::pair<int, std::uint32_t>> commands(const SimDongle& dongle)
{
    std::vector<std::pair<int, std::uint32_t>> out;
    for (const SimOutRecord& r : dongle.OutLog())
        if (r.kind == SimOutRecord::Kind::Command)
            out.emplace_back(r.commandKind, r.commandValue);
    return out;
}

int count(const std::vector<std::pair<int, std::uint32_t>>& commands, int kind)
{
    return int(std::count_if(commands.begin(), commands.end(), [kind](const auto& c) { return c.first == kind; }));
}

} // namespace

// The program with the plug-in in its Plugins folder and six simulated gate drivers behind
// the dongle; message boxes are recorded, never shown.
class JorvaneHostTest : public ::testing::Test
{
protected:
    void SetUp() override { TestEnvironment::reset(); }
    // Starts the program against a dongle of `profile` (a program started before ends first).
    bool Start(const SimProfile& profile = SimProfile::Larkspur547())
    {
        host.reset();
        host = std::make_unique<HostHarness>(QStringList{QStringLiteral("ZelkorJorvane")}, chip, profile);
        return host->Start();
    }

    RecordingNotifier notices;
    ScopedNotifier scoped{&notices};
    std::shared_ptr<JorvaneChip> chip = std::make_shared<JorvaneChip>();
    std::unique_ptr<HostHarness> host;
};

// The chip answers a read in the next frame: the read and the frame that fetches its answer go
// out together, so a word the program sends continuously meanwhile never takes the answer. The
// last read goes out while the window is busy (a slow paint), which handles nothing until more of
// the continuous send's replies have come than answers are kept: its own came first, and are
// still shown as its own. (A read after it would wait for the window to work through them all.)
TEST_F(JorvaneHostTest, AReadBesideAContinuousSendShowsItsOwnRegister)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(host->StartContinuousSend(24, QStringLiteral("100000")));
    CFormView* mode = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
    ASSERT_NE(mode, nullptr);
    int wrong = 0;
    for (int i = 0; i < 12; ++i) {
        const std::uint16_t value = i % 2 ? 0x0301 : 0x0003;
        chip->SetRegister(1, 0x00, value);
        const QString expected = QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
        const QString shown = label(mode, QStringLiteral("MODE1"));
        const auto read = [&] { click(mode, QStringLiteral("MODE1.Read")); };
        if (i < 11) {
            read();
        } else {
            EXPECT_TRUE(host->BusyUntilTheAnswersOverflow(read));
        }
        // Each read asks for another value than the one shown: the label changes once an answer
        // is painted, however slow the machine, and that answer must be the read's own.
        waitUntil([&] { return label(mode, QStringLiteral("MODE1")) != shown; }, 60000);
        if (label(mode, QStringLiteral("MODE1")) != expected)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "reads that showed another frame's answer";
    host->StopContinuousSend();
}

TEST_F(JorvaneHostTest, ConfigurationAndModeRegistersRoundTripThroughTheChip)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(host->Groups(QStringLiteral("Jorvane")),
              (QStringList{"Mode", "Configuration", "Status", "Pulse Test", "Daisy Chain"}));

    CFormView* config = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Configuration"));
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->metaObject()->className(), "CJorvaneConfigView");
    // 5.4.7 is the revC firmware: told once.
    EXPECT_EQ(firmwareNotices(notices).size(), 1);

    choose(config, QStringLiteral("UV_TH"), QStringLiteral("12.5"));
    click(config, QStringLiteral("CFG1.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(1, 0x02) == 0x140; }));

    // What the chip holds comes back after the read frame went out twice.
    chip->SetRegister(1, 0x05, 0x0E5); // AOUT SEL 7 with 5 and 6: GL Temp
    click(config, QStringLiteral("CFG4.Read"));
    ASSERT_TRUE(waitUntil([&] { return label(config, QStringLiteral("CFG4")) != QStringLiteral("0x0000"); }));
    EXPECT_EQ(label(config, QStringLiteral("CFG4")), QStringLiteral("0x0085"))
        << "cells 5 and 6 give way to cell 7";
    EXPECT_EQ(list(config, QStringLiteral("AOUT_SEL"))->currentText(), QStringLiteral("GL Temp"));
    EXPECT_EQ(list(config, QStringLiteral("DESAT_TH"))->currentText(), QStringLiteral("8.00"));
    EXPECT_EQ(chip->CrcErrors(1), 0) << "every frame carried its CRC";

    CFormView* mode = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->metaObject()->className(), "CJorvaneModeView");
    clickCell(mode, QStringLiteral("MODE2"), 1);
    click(mode, QStringLiteral("MODE2.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(1, 0x01) == 0x002; }));
    chip->SetRegister(1, 0x00, 0x301);
    click(mode, QStringLiteral("MODE1.Read"));
    ASSERT_TRUE(waitUntil([&] { return label(mode, QStringLiteral("MODE1")) == QStringLiteral("0x0301"); }));

    click(mode, QStringLiteral("VCCVEE.Low"));
    click(mode, QStringLiteral("FSENB.High"));
    ASSERT_TRUE(waitUntil([&] { return commands(host->Dongle()).size() >= 2; }));
    EXPECT_EQ(commands(host->Dongle()), (std::vector<std::pair<int, std::uint32_t>>{{10, 0}, {7, 1}}));
    EXPECT_EQ(firmwareNotices(notices).size(), 1) << "once per run, whatever the view";
    EXPECT_EQ(chip->CrcErrors(1), 0);
}

TEST_F(JorvaneHostTest, EachFirmwareBandHasItsNoticeAndItsLineButtons)
{
    struct Row
    {
        const char* firmware;
        const char* notice; // what the notice says after the version; "" = none
        bool lines;
    } rows[] = {
        {"5.4.5", " may not work properly with this device.", false},
        {"5.4.6", " is designed to work with a revB translator board.", false},
        {"5.4.7", " is designed to work with a revC translator board.", true},
        {"5.5.0", "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.firmware);
        TestEnvironment::reset();
        notices.clear();
        ASSERT_TRUE(Start(SimProfile::WithFirmware(QString::fromLatin1(r.firmware))));
        CFormView* mode = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
        ASSERT_NE(mode, nullptr);
        const QStringList shown = firmwareNotices(notices);
        if (*r.notice) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.first().startsWith(QStringLiteral("SPI Dongle firmware  (v%1) %2")
                                                     .arg(QString::fromLatin1(r.firmware), QString::fromLatin1(r.notice))))
                << shown.first().toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        auto* fsenb = mode->findChild<QPushButton*>(QStringLiteral("FSENB.Low"));
        auto* vccVee = mode->findChild<QPushButton*>(QStringLiteral("VCCVEE.High"));
        ASSERT_TRUE(fsenb && vccVee);
        EXPECT_TRUE(fsenb->isVisibleTo(mode));
        EXPECT_EQ(vccVee->isVisibleTo(mode), r.lines);
        // Another view and back: no second notice.
        host->Open(QStringLiteral("Jorvane"), QStringLiteral("Configuration"));
        host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
        EXPECT_EQ(firmwareNotices(notices).size(), shown.size());
    }
}

TEST_F(JorvaneHostTest, AChainOfThreeWritesEachDevicesRegisterAndReadsItBack)
{
    ASSERT_TRUE(Start());
    CFormView* chain = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    ASSERT_NE(chain, nullptr);
    EXPECT_STREQ(chain->metaObject()->className(), "CJorvaneDaisyChainView");

    // Unlinked, each device gets a register of its own.
    press(chain, QStringLiteral("LinkAll"));
    const char* registers[] = {"Configuration 2", "Status Mask 1", "Over Temp Warn Thresh"};
    const int addresses[] = {0x03, 0x0B, 0x09};
    const std::uint32_t values[] = {0x1B6, 0x2C8, 0x35A};
    for (int d = 0; d < 3; ++d) {
        const QString row = QStringLiteral("DEV%1").arg(d + 1);
        choose(chain, row + QStringLiteral(".Register"), QString::fromLatin1(registers[d]));
        setCells(chain, row, values[d]);
    }
    click(chain, QStringLiteral("SetAllToWrite"));
    click(chain, QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(3, 0x09) == 0x35A; }));
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(chip->Register(d + 1, addresses[d]), values[d]) << "device " << d + 1;
    EXPECT_EQ(chip->Register(4, 0x09), 0) << "no fourth device in a chain of three";

    // Read: the first SEND clocks out what the chip answers to the write, the second the
    // registers themselves. The chip moves on meanwhile.
    click(chain, QStringLiteral("ClearAllBits"));
    click(chain, QStringLiteral("SetAllToRead"));
    chip->SetRegister(2, 0x0B, 0x0F0);
    click(chain, QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return cells(chain, QStringLiteral("DEV3")) == 0x35A; }));
    EXPECT_EQ(cells(chain, QStringLiteral("DEV2")), 0x2C8u) << "the write's echo first";
    click(chain, QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return cells(chain, QStringLiteral("DEV2")) == 0x0F0; }));
    EXPECT_EQ(cells(chain, QStringLiteral("DEV1")), 0x1B6u);
    EXPECT_EQ(cells(chain, QStringLiteral("DEV3")), 0x35Au);
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(chip->CrcErrors(d), 0) << d;
    EXPECT_FALSE(notices.texts().contains(QStringLiteral(
        "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.")));
}

TEST_F(JorvaneHostTest, TheDaisyChainViewReconnectsAFiveFourDongleWideOncePerConnection)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(host->App().Reader().TransferSize(), 16);
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
    const int requests = int(host->OutPackets().count(kVersionRequest));
    notices.clear();

    CFormView* chain = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(host->App().Reader().TransferSize(), 32);
    EXPECT_EQ(host->OutPackets().count(kVersionRequest), requests + 1);
    EXPECT_FALSE(notices.texts().contains(QStringLiteral("The SPI dongle was connected"))) << "silently";
    ASSERT_TRUE(waitUntil([&] { return host->App().FirmwareMajor() == 5; }));
    // Once per connection: other views and back change nothing.
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Status"));
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    EXPECT_EQ(host->OutPackets().count(kVersionRequest), requests + 1);

    // Unplugged and plugged in again: the next visit reconnects the new connection.
    host->Unplug();
    ASSERT_TRUE(waitUntil([&] { return host->App().DongleState() == 1; }));
    SimDongle* again = &host->Plug(SimProfile::Larkspur547());
    ASSERT_TRUE(waitUntil([&] { return host->App().DongleState() == 0 && host->App().FirmwareMajor() == 5; }));
    EXPECT_EQ(host->App().Reader().TransferSize(), 16);
    const int requestsAgain = int(outPackets(*again).count(kVersionRequest));
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
    chain = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
    EXPECT_EQ(host->App().Reader().TransferSize(), 32);
    EXPECT_EQ(outPackets(*again).count(kVersionRequest), requestsAgain + 1);
    ASSERT_TRUE(waitUntil([&] { return host->App().FirmwareMajor() == 5; }));

    // The wide connection carries a chain of six, 144 bits each way.
    click(chain, QStringLiteral("SetAllToWrite"));
    choose(chain, QStringLiteral("DEV1.Register"), QStringLiteral("Configuration 5"));
    press(chain, QStringLiteral("Devices.3"));
    setCells(chain, QStringLiteral("DEV1"), 0x0C3);
    click(chain, QStringLiteral("CopyDevice1"));
    click(chain, QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(6, 0x06) == 0x0C3; }));
    click(chain, QStringLiteral("SetAllToRead"));
    click(chain, QStringLiteral("ClearAllBits"));
    click(chain, QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return cells(chain, QStringLiteral("DEV6")) == 0x0C3; }));
    EXPECT_EQ(cells(chain, QStringLiteral("DEV1")), 0x0C3u);
}

TEST_F(JorvaneHostTest, DongleFirmwareOtherThanFiveFourIsNotReconnectedAndBelowFiveCarriesNoChain)
{
    {
        SCOPED_TRACE("5.6.0");
        ASSERT_TRUE(Start(SimProfile::Larkspur560()));
        const int requests = int(host->OutPackets().count(kVersionRequest));
        ASSERT_NE(host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain")), nullptr);
        EXPECT_EQ(host->App().Reader().TransferSize(), 16);
        EXPECT_EQ(host->OutPackets().count(kVersionRequest), requests);
    }
    {
        SCOPED_TRACE("4.1.0");
        ASSERT_TRUE(Start(SimProfile::Larkspur4()));
        CFormView* chain = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
        ASSERT_NE(chain, nullptr);
        const int packets = int(host->OutPackets().size());
        notices.clear();
        click(chain, QStringLiteral("SEND"));
        ASSERT_EQ(notices.texts().size(), 1);
        EXPECT_TRUE(notices.texts().first().startsWith(
            QStringLiteral("A daisy chain of 3 devices is sent as one word of 72 bits, but this SPI dongle (firmware 4.1.0)")))
            << notices.texts().first().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(host->OutPackets().size(), packets) << "nothing packed past the 8-byte packet";
    }
}

TEST_F(JorvaneHostTest, TheStatusViewPollsWhileItIsShownAndItsLampsFollowTheFaultLines)
{
    chip->SetFaultLines(true, false);
    ASSERT_TRUE(Start());
    EXPECT_EQ(count(commands(host->Dongle()), 5), 0) << "no polling before the view is shown";
    CFormView* status = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Status"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(waitUntil([&] { return lamp(status, "HighSideFault") == 1; }));
    EXPECT_EQ(lamp(status, "LowSideFault"), 0);
    chip->SetFaultLines(false, true);
    ASSERT_TRUE(waitUntil([&] { return lamp(status, "LowSideFault") == 1 && lamp(status, "HighSideFault") == 0; }));
    EXPECT_GE(count(commands(host->Dongle()), 5), 2);

    // Registers read meanwhile, replies and status packets interleaved.
    chip->SetRegister(1, 0x0A, 0x081);
    click(status, QStringLiteral("STAT1.Read"));
    ASSERT_TRUE(waitUntil([&] { return label(status, QStringLiteral("STAT1")) == QStringLiteral("0x0081"); }));
    chip->SetAdc(1, 2, 0x1F4);
    choose(status, QStringLiteral("AMUX"), QStringLiteral("VCC"));
    click(status, QStringLiteral("ADCCMD.Read"));
    ASSERT_TRUE(waitUntil([&] { return cells(status, QStringLiteral("ADCRSP")) == 0x1F4; }));
    EXPECT_EQ(status->findChild<QLineEdit*>(QStringLiteral("ADCRSP.decimal"))->text(), QStringLiteral("500"));

    // Another view: the status view is hidden, which stops its polling (StatusViewTest), and no
    // poll already on its way goes out after it.
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
    EXPECT_TRUE(status->isHidden());
    const int polled = count(commands(host->Dongle()), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(commands(host->Dongle()), 5), polled);
    chip->SetFaultLines(false, false);
    host->Open(QStringLiteral("Jorvane"), QStringLiteral("Status"));
    ASSERT_TRUE(waitUntil([&] { return lamp(status, "LowSideFault") == 0; }));
    EXPECT_GT(count(commands(host->Dongle()), 5), polled);
    EXPECT_EQ(chip->CrcErrors(1), 0);
}

TEST_F(JorvaneHostTest, PulseTestsAndTestModeSendTheirFrames)
{
    createMarker(QStringLiteral("JorvaneTM.txt"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(host->Groups(QStringLiteral("Jorvane")).last(), QStringLiteral("TestMode"));

    CFormView* pulse = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Pulse Test"));
    ASSERT_NE(pulse, nullptr);
    choose(pulse, QStringLiteral("DPT.t1"), QStringLiteral("50"));
    click(pulse, QStringLiteral("DPT.Enable"));
    click(pulse, QStringLiteral("DPT.Test"));
    click(pulse, QStringLiteral("PWM.Start"));
    click(pulse, QStringLiteral("PWM.Stop"));
    ASSERT_TRUE(waitUntil([&] { return count(commands(host->Dongle()), 6) == 2; }));
    const auto sent = commands(host->Dongle());
    using Commands = std::vector<std::pair<int, std::uint32_t>>;
    EXPECT_EQ(Commands(sent.end() - 3, sent.end()), (Commands{{4, 0x000004}, {6, 0x405}, {6, 0}}));

    CFormView* test = host->Open(QStringLiteral("Jorvane"), QStringLiteral("TestMode"));
    ASSERT_NE(test, nullptr);
    EXPECT_STREQ(test->metaObject()->className(), "CJorvaneTestModeView");
    click(test, QStringLiteral("Passcode"));
    choose(test, QStringLiteral("ATB1"), QStringLiteral("isns_sc_th")); // 21
    click(test, QStringLiteral("TM5.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Page(1, 20, 1) == 21; }));
    click(test, QStringLiteral("TM5.Clear"));
    chip->SetRegister(1, 0x02, 0x155); // registers outside the test pages are not what a test read shows
    click(test, QStringLiteral("TM5.Read"));
    ASSERT_TRUE(waitUntil([&] { return cells(test, QStringLiteral("TM5"), 8) == 21; }));
    EXPECT_TRUE(chip->TestMode(1));
    EXPECT_EQ(chip->CrcErrors(1), 0);
}
