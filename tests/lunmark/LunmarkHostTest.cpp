// The plug-in as the program loads it: copied into a Plugins folder, found by the real host,
// its views opened from the device tree and talking to the simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "HostHarness.h"
#include "StatusPanes.h"
#include "LunmarkChip.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void click(QWidget* view, const QString& name)
{
    auto* button = view->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

CColorStatic* cell(QWidget* view, const QString& name)
{
    return view->findChild<CColorStatic*>(name);
}
} // namespace

TEST(LunmarkHostTest, TheHostListsTheGroupsAndARegisterRoundTripsThroughTheChip)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<LunmarkChip>();
    HostHarness host({QStringLiteral("ZelkorLunmark")}, chip);
    ASSERT_TRUE(host.Start());
    const QStringList groups = host.Groups(QStringLiteral("Lunmark"));
    EXPECT_EQ(groups.size(), 18);
    EXPECT_EQ(groups.first(), QStringLiteral("Commands"));

    CFormView* view = host.Open(QStringLiteral("Lunmark"), QStringLiteral("Interrupt Enable"));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "CLunmarkIntEnView");

    // Every SG input starts enabled; switch input 3 off and write: the chip holds the rest.
    QTest::mouseClick(cell(view, QStringLiteral("SG.cell.3")), Qt::LeftButton);
    click(view, QStringLiteral("SG.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x0E) == 0x1FFFF7u; }));
    // The write's own reply has come back before the read goes out.
    ASSERT_TRUE(waitUntil([&] {
        return host.Frame()->panes().text(StatusPanes::kWordReceived) == QStringLiteral("Word Rcvd: 0x001FFFF7");
    }));

    // What the chip holds comes back into the cells on Read.
    chip->SetRegister(0x0E, 0x000123);
    click(view, QStringLiteral("SG.Read"));
    ASSERT_TRUE(waitUntil([&] { return !cell(view, QStringLiteral("SG.cell.20"))->IsSet(); }));
    EXPECT_TRUE(cell(view, QStringLiteral("SG.cell.0"))->IsSet());
    EXPECT_TRUE(cell(view, QStringLiteral("SG.cell.5"))->IsSet());
    EXPECT_TRUE(cell(view, QStringLiteral("SG.cell.8"))->IsSet());
    EXPECT_FALSE(cell(view, QStringLiteral("SG.cell.3"))->IsSet());
    EXPECT_FALSE(cell(view, QStringLiteral("SG.cell.7"))->IsSet());
}
