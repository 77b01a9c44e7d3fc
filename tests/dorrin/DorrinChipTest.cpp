// The simulated Dorrin chip, frame by frame.

#include "DorrinChip.h"
#include "SimChipCatalog.h"

#include <gtest/gtest.h>

namespace {
std::uint32_t transfer(DorrinChip& chip, std::uint32_t word) { return chip.Transfer(word); }
} // namespace

TEST(DorrinChipTest, RegistersAndFlagBanksAnswerInTheSameFrame)
{
    DorrinChip chip;
    EXPECT_EQ(transfer(chip, 0x4A0000D8), 0x0000D8u);
    EXPECT_EQ(transfer(chip, 0x0A000000), 0x0000D8u);
    EXPECT_EQ(chip.Register(0x0A), 0xD8u);
    chip.SetFlags(0x0B, 0, 0x8001);
    chip.SetFlags(0x0B, 1, 0x0042);
    EXPECT_EQ(transfer(chip, 0x8B000000), 0x8001u);
    EXPECT_EQ(transfer(chip, 0x8B800000), 0x0042u);
    EXPECT_EQ(transfer(chip, 0x8A000000), 0u);
    // A flags read writes nothing, whatever its other bits.
    EXPECT_EQ(transfer(chip, 0xCA123456), 0u);
    EXPECT_EQ(chip.Register(0x0A), 0xD8u);

    // Frames of another length leave MISO low; 32-bit frames go through Exchange.
    SimSpiFrame frame;
    frame.bitCount = 32;
    frame.mosi = {0x0A, 0x00, 0x00, 0x00};
    EXPECT_EQ(chip.Exchange(frame), (std::vector<std::uint8_t>{0, 0, 0, 0xD8}));
    frame.bitCount = 24;
    frame.mosi = {0x0A, 0x00, 0x00};
    EXPECT_EQ(chip.Exchange(frame), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_NE(std::dynamic_pointer_cast<DorrinChip>(MakeSimChip(QStringLiteral(" Dorrin"))), nullptr);
}

TEST(DorrinChipTest, SpeModeChangesOnlyWithTheLastCodeInverted)
{
    DorrinChip chip;
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    const std::uint32_t first = transfer(chip, 0x04000000);
    const std::uint32_t second = transfer(chip, 0x04000000);
    EXPECT_EQ(first >> 8, 1u);
    EXPECT_NE(first & 0xFF, second & 0xFF) << "the code changes with every read";

    // The first read's code is stale now.
    transfer(chip, 0x44000200 | (~first & 0xFF));
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    chip.SetNextCode(0x5A);
    EXPECT_EQ(transfer(chip, 0x04000000), 0x15Au);
    EXPECT_EQ(transfer(chip, 0x440002A5) >> 8, 2u);
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Flash);
    // One write per read: the same answer again changes nothing.
    transfer(chip, 0x440000A5);
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Flash);

    // INIT is locked outside init mode.
    transfer(chip, 0x43000004);
    EXPECT_EQ(chip.Register(0x03), 0u);

    // Bits 6 and 7 kept as read and init mode: SAFEb is asserted (mode flag bit 8).
    chip.SetNextCode(0xC3);
    transfer(chip, 0x04000000);
    transfer(chip, 0x440001FC);
    EXPECT_TRUE(chip.SafebAsserted());
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    EXPECT_EQ(transfer(chip, 0x89000000) & 0x100u, 0x100u);
    transfer(chip, 0x43000004);
    EXPECT_EQ(chip.Register(0x03), 4u);
}

TEST(DorrinChipTest, FusesNeedTheTestModeAndAreWrittenReadAndBurnt)
{
    DorrinChip chip;
    // Outside test mode the fuse registers ignore writes.
    for (std::uint32_t w : {0x78000038u, 0x7B000005u, 0x7A0000A5u})
        transfer(chip, w);
    EXPECT_EQ(chip.FuseMirror(5), 0u);

    transfer(chip, 0x702E64B1);
    EXPECT_TRUE(chip.TestMode());
    EXPECT_EQ(transfer(chip, 0x30000000) & 1u, 1u);
    for (std::uint32_t w : {0x78000038u, 0x7B000005u, 0x7A0000A5u, 0x78000038u, 0x7B000008u, 0x7A000009u})
        transfer(chip, w);
    EXPECT_EQ(chip.FuseMirror(5), 0xA5u);
    EXPECT_EQ(chip.FuseMirror(8), 0x09u);
    transfer(chip, 0x7B000005);
    EXPECT_EQ(transfer(chip, 0x3A000000), 0xA5u);
    EXPECT_EQ(chip.Fuse(5), 0u);
    transfer(chip, 0x7800003D);
    EXPECT_EQ(chip.Burns(), 1);
    EXPECT_EQ(chip.Fuse(5), 0xA5u);
    EXPECT_EQ(chip.Fuse(8), 0x09u);
    // Without the prepare value the data register does not reach the mirror.
    transfer(chip, 0x7A000011);
    EXPECT_EQ(chip.FuseMirror(5), 0xA5u);

    transfer(chip, 0x70000000);
    EXPECT_FALSE(chip.TestMode());
}
