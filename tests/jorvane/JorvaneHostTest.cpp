// The plug-in as the program loads it: copied into a Plugins folder, found by the real host,
// its views opened from the device tree and talking to the simulated gate driver.

#include "CFormView.h"
#include "CMainFrame.h"
#include "HostHarness.h"
#include "JorvaneChip.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "ViewTestSupport.h"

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

// The commands the dongle was given (kind, value), in order.
std::vector<std::pair<int, std::uint32_t>> commands(const SimDongle& dongle)
{
    std::vector<std::pair<int, std::uint32_t>> out;
    for (const SimOutRecord& r : dongle.OutLog())
        if (r.kind == SimOutRecord::Kind::Command)
            out.emplace_back(r.commandKind, r.commandValue);
    return out;
}
} // namespace

TEST(JorvaneHostTest, ConfigurationAndModeRegistersRoundTripThroughTheChip)
{
    TestEnvironment::reset();
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    auto chip = std::make_shared<JorvaneChip>();
    HostHarness host({QStringLiteral("ZelkorJorvane")}, chip);
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(host.Groups(QStringLiteral("Jorvane")),
              (QStringList{"Mode", "Configuration", "Status", "Pulse Test", "Daisy Chain"}));

    CFormView* config = host.Open(QStringLiteral("Jorvane"), QStringLiteral("Configuration"));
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

    CFormView* mode = host.Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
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
    ASSERT_TRUE(waitUntil([&] { return commands(host.Dongle()).size() >= 2; }));
    EXPECT_EQ(commands(host.Dongle()), (std::vector<std::pair<int, std::uint32_t>>{{10, 0}, {7, 1}}));
    EXPECT_EQ(firmwareNotices(notices).size(), 1) << "once per run, whatever the view";
    EXPECT_EQ(chip->CrcErrors(1), 0);
}

TEST(JorvaneHostTest, EachFirmwareBandHasItsNoticeAndItsLineButtons)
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
        RecordingNotifier notices;
        ScopedNotifier scoped(&notices);
        HostHarness host({QStringLiteral("ZelkorJorvane")}, std::make_shared<JorvaneChip>(),
                         SimProfile::WithFirmware(QString::fromLatin1(r.firmware)));
        ASSERT_TRUE(host.Start());
        CFormView* mode = host.Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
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
        host.Open(QStringLiteral("Jorvane"), QStringLiteral("Configuration"));
        host.Open(QStringLiteral("Jorvane"), QStringLiteral("Mode"));
        EXPECT_EQ(firmwareNotices(notices).size(), shown.size());
    }
}
