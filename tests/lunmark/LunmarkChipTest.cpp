// The Lunmark chip model, alone and behind the plug-in's views.

#include "FakeWire.h"
#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CColorStatic.h"
#include "CTemplateABaseView.h"
#include "DonglePackets.h"
#include "LunmarkChip.h"
#include "SimDongle.h"
#include "LunmarkGroups.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"
#include "ViewDriver.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace templatea;

namespace {

SimSpiFrame frameOf(std::uint32_t word, std::uint32_t bits = 32)
{
    SimSpiFrame frame;
    frame.bitCount = bits;
    frame.mosi = SimChipModel::BytesOf(word, bits / 8);
    return frame;
}

TEST(LunmarkChipTest, WritesStoreAndReadsAnswerInTheSameFrame)
{
    LunmarkChip chip;
    EXPECT_EQ(chip.Exchange(frameOf(0x3B0000C1)), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0xC1}));
    EXPECT_EQ(chip.Register(0x1D), 0xC1u);
    EXPECT_EQ(chip.Exchange(frameOf(0x3A000000)), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0xC1}));
    EXPECT_EQ(chip.Transfer(0x0BFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(chip.Transfer(0x0A123456), 0xFFFFFFu); // a read's data bits change nothing
    EXPECT_EQ(chip.Transfer(0x0C000000), 0u);
    // Frames of another length are not understood.
    EXPECT_EQ(chip.Exchange(frameOf(0x0B00, 16)), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(chip.Register(0x05), 0xFFFFFFu);
}

TEST(LunmarkChipTest, PasscodesEnterTestModeAndBurnProgramsAFuse)
{
    LunmarkChip chip;
    chip.Transfer(0x83000003); // TM1
    chip.Transfer(0x814D8A2F);
    chip.Transfer(0x8119C6E3);
    EXPECT_EQ(chip.Transfer(0x80000000), 0u);
    chip.Transfer(0x817B0352);
    EXPECT_EQ(chip.Transfer(0x80000000), 1u);
    chip.Transfer(0x81000000); // leave
    EXPECT_EQ(chip.Transfer(0x80000000), 0u);
    EXPECT_EQ(chip.Transfer(0x82000000), 0u);
    // Out of order: no test mode.
    for (std::uint32_t w : {0x8119C6E3u, 0x814D8A2Fu, 0x817B0352u})
        chip.Transfer(w);
    EXPECT_EQ(chip.Transfer(0x80000000), 0u);

    for (std::uint32_t w : {0xCF000038u, 0xD5000004u, 0xD3000025u, 0xCF00003Du})
        chip.Transfer(w);
    EXPECT_EQ(chip.Transfer(0xC8000000), 0x25u);
    EXPECT_EQ(chip.Register(0x60), 0u);
}

// The chip behind the simulated dongle: the word a view hands the host (element i = bit i),
// packed as the host packs it, reaches the chip most significant bit first, and the answer
// comes back in the reply packet after its four header bytes.
TEST(LunmarkChipTest, AnswersThroughTheSimulatedDongle)
{
    SimDongle dongle(SimProfile::Larkspur547());
    auto chip = std::make_shared<LunmarkChip>();
    dongle.SetChipModel(0, chip);
    auto exchange = [&](std::uint32_t word) -> std::uint32_t {
        PacketInputs in;
        in.settings.wordLength = 32;
        BuiltPacket packet = DonglePackets::BuildWordPacket16(in, FakeHost::BitsOf(word));
        EXPECT_TRUE(packet.ok());
        UsbBulkTransfer write;
        write.endpoint = 0x02;
        write.data = packet.bytes.data();
        write.length = std::uint32_t(packet.size);
        EXPECT_EQ(dongle.SubmitBulk(write), UsbStatus::Success);
        std::array<std::uint8_t, 64> buffer{};
        std::uint32_t received = 0;
        UsbBulkTransfer read;
        read.endpoint = 0x81;
        read.data = buffer.data();
        read.length = std::uint32_t(buffer.size());
        read.done = [&](USBIO_STATUS, std::uint32_t length) { received = length; };
        EXPECT_EQ(dongle.SubmitBulk(read), UsbStatus::Success);
        EXPECT_GE(received, 8u);
        return std::uint32_t(buffer[4]) << 24 | std::uint32_t(buffer[5]) << 16 | std::uint32_t(buffer[6]) << 8 | buffer[7];
    };
    EXPECT_EQ(exchange(0x0BD96DB6), 0xD96DB6u);
    EXPECT_EQ(chip->Register(0x05), 0xD96DB6u);
    EXPECT_EQ(exchange(0x0A000000), 0xD96DB6u);
    EXPECT_EQ(exchange(0x3A000000), 0u);
}

// The views against the chip: the host callback hands each word to the chip and forwards its
// answer to the view, as the dongle and the host would.
class ChipViewsTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        FakeHost::SetOnWord([this](std::uint32_t word) {
            const std::uint32_t reply = chip.Transfer(word);
            if (current)
                DeliverReply(current, reply);
        });
    }
    std::unique_ptr<CTemplateABaseView> open(const GroupEntry& g)
    {
        std::unique_ptr<CTemplateABaseView> view(
            static_cast<CTemplateABaseView*>(g.viewClass->newInstance(Q_ARG(QWidget*, nullptr))));
        view->InitialUpdate();
        view->show();
        current = view.get();
        return view;
    }
    static void clickCellsTo(CTemplateABaseView* view, int reg, std::uint32_t value)
    {
        ViewDriver::ClickCellsTo(view, reg, value);
    }
    static std::uint32_t shownCells(CTemplateABaseView* view, int reg) { return ViewDriver::ShownCells(view, reg); }
    static void click(CTemplateABaseView* view, const QString& name)
    {
        auto* b = view->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    LunmarkChip chip;
    QObject* current = nullptr;
};

TEST_F(ChipViewsTest, EveryWritableRegisterReadsBackWhatWasWritten)
{
    int roundTrips = 0;
    for (const GroupEntry& g : lunmark::Groups()) {
        auto view = open(g);
        for (int r = 0; r < view->Model().RegisterCount(); ++r) {
            const RegisterSpec& reg = view->Model().Spec().regs[r];
            if (!(reg.buttons & ReadButton) || !(reg.buttons & WriteButton) || !reg.writePrefix.empty())
                continue;
            SCOPED_TRACE(std::string(g.name) + " / " + reg.title.toStdString());
            std::uint32_t shown = 0;
            for (int bit = 0; bit < reg.Width(); ++bit)
                if (view->Cell(r, bit))
                    shown |= 1u << bit;
            const std::uint32_t pattern = 0xA5C3E1u & shown;
            clickCellsTo(view.get(), r, pattern);
            click(view.get(), reg.key + QStringLiteral(".Write"));
            EXPECT_EQ(chip.Register(reg.readByte / 2), view->Model().Value(r));
            clickCellsTo(view.get(), r, ~pattern & shown);
            click(view.get(), reg.key + QStringLiteral(".Read"));
            EXPECT_EQ(shownCells(view.get(), r), pattern);
            ++roundTrips;
        }
    }
    EXPECT_EQ(roundTrips, 9 * 2 + 1 + 1 + 1 + 5 + 7 + 6 + 5); // bit pairs, config, AMUX, LPM, wetting, TM1-7, TM8-13, fuse control
}

TEST_F(ChipViewsTest, TestModeRegistersKeepTheirOwnAddresses)
{
    const GroupEntry* tm0 = nullptr;
    const GroupEntry* tm1 = nullptr;
    for (const GroupEntry& g : lunmark::Groups()) {
        if (QLatin1String(g.name) == QLatin1String("Test Mode 0"))
            tm0 = &g;
        if (QLatin1String(g.name) == QLatin1String("Test Mode 1"))
            tm1 = &g;
    }
    auto view0 = open(*tm0);
    click(view0.get(), QStringLiteral("intPulse"));
    click(view0.get(), QStringLiteral("passcodes"));
    click(view0.get(), QStringLiteral("TM0.Read"));
    EXPECT_TRUE(view0->Cell(0, 0)->IsSet());
    clickCellsTo(view0.get(), 7, 0x123456);
    click(view0.get(), QStringLiteral("TM7.Write"));
    auto view1 = open(*tm1);
    clickCellsTo(view1.get(), 0, 0x7FF);
    click(view1.get(), QStringLiteral("TM8.Write"));
    current = view0.get();
    clickCellsTo(view0.get(), 7, 0);
    click(view0.get(), QStringLiteral("TM7.Read"));
    EXPECT_EQ(shownCells(view0.get(), 7), 0x123456u);
}

TEST_F(ChipViewsTest, AFuseRowWrittenAndBurnedReadsBack)
{
    for (const GroupEntry& g : lunmark::Groups()) {
        if (QLatin1String(g.name) != QLatin1String("Fuses"))
            continue;
        auto view = open(g);
        for (int n = 0; n < 7; ++n) {
            SCOPED_TRACE(n);
            const std::uint32_t pattern = (0x15u << (n % 2)) & 0x3F;
            clickCellsTo(view.get(), n, pattern);
            click(view.get(), QStringLiteral("FUSE%1.Write").arg(n));
            click(view.get(), QStringLiteral("burn"));
            clickCellsTo(view.get(), n, 0);
            click(view.get(), QStringLiteral("FUSE%1.Read").arg(n));
            EXPECT_EQ(shownCells(view.get(), n), pattern);
            click(view.get(), QStringLiteral("MIRROR.Read"));
            EXPECT_EQ(shownCells(view.get(), 7), std::uint32_t(n));
        }
    }
}

// With the host, replies arrive after the send has returned. The fuse-state write that a Read
// of fuse row 2 or 3 sends first gets a reply too; that reply is not the row's.
TEST_F(ChipViewsTest, ALateReplyToTheFuseStateWriteIsNotTakenForTheRow)
{
    std::vector<std::uint32_t> owed;
    FakeHost::SetOnWord([&](std::uint32_t word) { owed.push_back(chip.Transfer(word)); });
    auto deliver = [&] {
        for (std::uint32_t reply : owed)
            DeliverReply(current, reply);
        owed.clear();
    };
    for (const GroupEntry& g : lunmark::Groups()) {
        if (QLatin1String(g.name) != QLatin1String("Fuses"))
            continue;
        auto view = open(g);
        chip.SetRegister(0x63, 0x2D); // fuse word 3
        click(view.get(), QStringLiteral("FUSE3.Read"));
        EXPECT_EQ(owed.size(), 2u);
        deliver();
        EXPECT_EQ(shownCells(view.get(), 3), 0x2Du);
        // A reply that never came is not held against later reads: the next reply is the read's.
        chip.SetRegister(0x62, 0x11);
        click(view.get(), QStringLiteral("FUSE2.Read"));
        owed.erase(owed.begin()); // the fuse-state write's reply is lost
        FakeWire::Drop();
        deliver();
        EXPECT_EQ(shownCells(view.get(), 2), 0x11u);
    }
}

} // namespace
