// Both builds as the program loads them, beside Lunmark: copied into a Plugins folder, found by
// the real host, every listed group opened from the device tree, registers talking to the
// simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CTamborApp.h"
#include "HostHarness.h"
#include "SwitchDetectChip.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* device;
    int groups;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.device; }

class NorvaneHostTest : public ::testing::TestWithParam<Case>
{
protected:
    static void click(QWidget* view, const QString& name)
    {
        auto* button = view->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static CColorStatic* cell(QWidget* view, const QString& name) { return view->findChild<CColorStatic*>(name); }
};

TEST_P(NorvaneHostTest, EveryGroupOpensAndRegistersRoundTripThroughTheChip)
{
    const QString device = QLatin1String(GetParam().device);
    TestEnvironment::reset();
    auto chip = std::make_shared<SwitchDetectChip>(SwitchDetectChip::Profile::SecondRevision());
    HostHarness host({QStringLiteral("ZelkorLunmark"), QStringLiteral("ZelkorNorvane"), QStringLiteral("ZelkorMorvell")},
                     chip);
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(host.Groups(QStringLiteral("Lunmark")).size(), 18);
    const QStringList groups = host.Groups(device);
    ASSERT_EQ(groups.size(), GetParam().groups);

    // Every listed group opens a view of this build with something to work with; the first
    // one shown sets the word format to 32 bits.
    SpiSettings settings = host.App().GetSpiSettings();
    settings.wordLength = 8;
    host.App().SetSpiSettings(settings);
    for (const QString& group : groups) {
        SCOPED_TRACE(group.toStdString());
        CFormView* view = host.Open(device, group);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(QLatin1String(view->metaObject()->className()).startsWith(QLatin1Char('C') + device));
        EXPECT_FALSE(view->findChildren<QAbstractButton*>().isEmpty());
        EXPECT_TRUE(waitUntil([&] { return host.App().GetSpiSettings().wordLength == 32; }));
    }

    // Every SG input starts enabled; switch input 3 off and write, then read the SP register
    // at once, before the write's reply is back: each reply lands where it belongs.
    CFormView* view = host.Open(device, QStringLiteral("Interrupt Enable"));
    ASSERT_NE(view, nullptr);
    chip->SetRegister(0x0D, 0x05); // SP interrupt enable
    QTest::mouseClick(cell(view, QStringLiteral("SG.cell.3")), Qt::LeftButton);
    click(view, QStringLiteral("SG.Write"));
    click(view, QStringLiteral("SP.Read"));
    ASSERT_TRUE(waitUntil([&] { return !cell(view, QStringLiteral("SP.cell.7"))->IsSet(); }));
    EXPECT_EQ(chip->Register(0x0E), 0x3FF7u);
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(cell(view, QStringLiteral("SP.cell.%1").arg(bit))->IsSet(), bit == 0 || bit == 2) << bit;
    EXPECT_FALSE(cell(view, QStringLiteral("SG.cell.3"))->IsSet());

    // What the chip holds comes back into the wetting cells on Read.
    CFormView* wet = host.Open(device, QStringLiteral("SG Wetting Level 1"));
    ASSERT_NE(wet, nullptr);
    click(wet, QStringLiteral("bulk.0")); // 2 mA everywhere
    click(wet, QStringLiteral("SG8-13.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x06) == 0u; }));
    chip->SetRegister(0x06, 0x3FFFF);
    click(wet, QStringLiteral("SG8-13.Read"));
    ASSERT_TRUE(waitUntil([&] { return cell(wet, QStringLiteral("SG8-13.cell.17"))->IsSet(); }));
    for (int bit = 0; bit < 18; ++bit)
        EXPECT_TRUE(cell(wet, QStringLiteral("SG8-13.cell.%1").arg(bit))->IsSet()) << bit;
}

INSTANTIATE_TEST_SUITE_P(Builds, NorvaneHostTest, ::testing::Values(Case{"Norvane", 17}, Case{"Morvell", 15}),
                         [](const auto& info) { return std::string(info.param.device); });

} // namespace
