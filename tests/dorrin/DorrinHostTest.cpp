// The plug-in as the program loads it: copied into a Plugins folder, found by the real host,
// its views opened from the device tree and talking to the simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"
#include "DorrinChip.h"
#include "HostHarness.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void click(QWidget* view, const QString& name)
{
    auto* w = view->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(5, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

bool isSet(QWidget* view, const QString& cell)
{
    auto* c = view->findChild<CColorStatic*>(cell);
    return c && c->IsSet();
}

// The cells of a row as bits, cell k = bit k.
std::uint32_t cells(QWidget* view, const QString& row, int count)
{
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k)
        if (isSet(view, QStringLiteral("%1.cell.%2").arg(row).arg(k)))
            value |= 1u << k;
    return value;
}

} // namespace

TEST(DorrinHostTest, EveryViewOfThePluginRoundTripsThroughTheChip)
{
    TestEnvironment::reset();
    {
        QFile marker(TestEnvironment::driveC() + QStringLiteral("/DorrinTM.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    auto chip = std::make_shared<DorrinChip>();
    HostHarness host({QStringLiteral("ZelkorDorrin")}, chip);
    ASSERT_TRUE(host.Start());
    const QStringList groups = host.Groups(QStringLiteral("Dorrin"));
    ASSERT_EQ(groups.size(), 24);
    EXPECT_EQ(groups.last(), QStringLiteral("Fuses"));

    // Register views: write what the controls make, read it back into cleared cells.
    CFormView* regulator = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Regulator"));
    ASSERT_NE(regulator, nullptr);
    EXPECT_STREQ(regulator->metaObject()->className(), "CDorrinRegulatorView");
    // The view announces 32-bit words; the host relabels its word bar for this device.
    EXPECT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 32; }));
    EXPECT_EQ(host.Frame()->wordBar()->receivedCell(0)->GetWindowText(), QStringLiteral("Do\r\n0"));
    click(regulator, QStringLiteral("VAUX.3"));
    click(regulator, QStringLiteral("CAN5V.3"));
    click(regulator, QStringLiteral("REG.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x0A) == 0xD8u; }));
    chip->SetRegister(0x0A, 0x01);
    chip->SetFlags(0x0A, 0, 0x080004);
    click(regulator, QStringLiteral("REG.Read"));
    click(regulator, QStringLiteral("FLAGS.Read"));
    ASSERT_TRUE(waitUntil([&] { return cells(regulator, QStringLiteral("FLAGS"), 24) == 0x080004u; }));
    EXPECT_EQ(cells(regulator, QStringLiteral("REG"), 8), 0x01u);

    CFormView* amux = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Amux"));
    ASSERT_NE(amux, nullptr);
    auto* list = amux->findChild<QComboBox*>(QStringLiteral("AMUX.list"));
    ASSERT_EQ(list->count(), 35);
    list->setCurrentIndex(3);
    Q_EMIT list->activated(3);
    click(amux, QStringLiteral("REG.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x06) == 0x30u; }));

    CFormView* ram = host.Open(QStringLiteral("Dorrin"), QStringLiteral("RAM B"));
    ASSERT_NE(ram, nullptr);
    click(ram, QStringLiteral("RAM.cell.23"));
    click(ram, QStringLiteral("RAM.cell.1"));
    click(ram, QStringLiteral("RAM.Write"));
    click(ram, QStringLiteral("RAM.Read"));
    ASSERT_TRUE(waitUntil([&] { return cells(ram, QStringLiteral("READ"), 24) == 0x800002u; }));
    EXPECT_EQ(chip->Register(0x02), 0x800002u);

    // Init through the secured mode change, from reset mode where INIT is locked.
    chip->SetNextCode(0x33);
    chip->Transfer(0x04000000);
    chip->Transfer(0x440000CC);
    ASSERT_EQ(chip->SpeMode(), DorrinChip::Reset);
    CFormView* init = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Init"));
    ASSERT_NE(init, nullptr);
    click(init, QStringLiteral("SAFEB.2"));
    click(init, QStringLiteral("GOTOINIT"));
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x03) == 0x050000u; }));
    EXPECT_EQ(chip->SpeMode(), DorrinChip::Init);

    // The seven flag banks in one chain.
    for (int reg = 0x08; reg <= 0x0D; ++reg)
        chip->SetFlags(reg, 0, std::uint32_t(reg));
    chip->SetFlags(0x08, 0, 0x21); // bits 3 and 4 of this bank have no cells
    chip->SetFlags(0x0B, 1, 0x1B);
    CFormView* flags = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Read All Flags"));
    ASSERT_NE(flags, nullptr);
    click(flags, QStringLiteral("READALL"));
    ASSERT_TRUE(waitUntil([&] { return cells(flags, QStringLiteral("LIN23"), 16) == 0x0Du; }));
    EXPECT_EQ(cells(flags, QStringLiteral("REGULATORS"), 24), 0x0Au);
    EXPECT_EQ(cells(flags, QStringLiteral("MODE"), 10), 0x09u);
    EXPECT_EQ(cells(flags, QStringLiteral("INTERRUPT"), 16), 0x21u);
    EXPECT_EQ(cells(flags, QStringLiteral("CAN0"), 16), 0x0Bu);
    EXPECT_EQ(cells(flags, QStringLiteral("CAN1"), 16), 0x1Bu);
    EXPECT_EQ(cells(flags, QStringLiteral("LIN01"), 16), 0x0Cu);

    // A fuse is written, read back and burnt.
    CFormView* fuses = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Fuses"));
    ASSERT_NE(fuses, nullptr);
    click(fuses, QStringLiteral("PASSCODE"));
    click(fuses, QStringLiteral("FUSE6.cell.0"));
    click(fuses, QStringLiteral("FUSE6.cell.7"));
    click(fuses, QStringLiteral("FUSE6.Write"));
    ASSERT_TRUE(waitUntil([&] { return chip->FuseMirror(6) == 0x81u; }));
    click(fuses, QStringLiteral("FUSE6.cell.0")); // the cells no longer say what the chip holds
    click(fuses, QStringLiteral("FUSE6.Read"));
    ASSERT_TRUE(waitUntil([&] { return cells(fuses, QStringLiteral("FUSE6"), 8) == 0x81u; }));
    click(fuses, QStringLiteral("BURN"));
    ASSERT_TRUE(waitUntil([&] { return chip->Burns() == 1; }));
    EXPECT_EQ(chip->Fuse(6), 0x81u);
}
