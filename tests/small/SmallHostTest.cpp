// The small plug-ins as the program loads them: copied into a Plugins folder, found by the
// real host, their views opened from the device tree and talking to the simulated chips.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "HostHarness.h"
#include "KestrowChip.h"
#include "RecordingNotifier.h"
#include "RendleChip.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void click(QWidget* view, const char* id)
{
    QWidget* w = view->findChild<QWidget*>(QLatin1String(id));
    ASSERT_NE(w, nullptr) << id;
    const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(5, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

bool isSet(QWidget* view, int id)
{
    auto* cell = view->findChild<CColorStatic*>(QString::number(id));
    return cell && cell->IsSet();
}

// The cells of a row (first id = bit 0) as a number.
int rowValue(QWidget* view, int firstId)
{
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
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
