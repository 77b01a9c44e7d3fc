// Daisy chains without widgets: the frame each device gets, where it stands in the transfer,
// and what each reading device finds in the reply.

#include "DaisyChain.h"
#include "Gate24Frame.h"
#include "JorvaneChainRegisters.h"

#include <gtest/gtest.h>

using jorvane::DaisyChain;

namespace {
// Six devices, each on a register, cells and operation of its own.
DaisyChain::Devices sixDevices()
{
    DaisyChain::Devices d;
    d[0] = {0x000000, 0x001, false, std::nullopt}; // read Operating Mode 1
    d[1] = {0x080000, 0x140, true, std::nullopt};  // write Configuration 1
    d[2] = {0x400000, 0x3FF, false, 0x200};        // ADC request, VCC: the channel, not the cells
    d[3] = {0x2C0000, 0x2AA, true, std::nullopt};  // write Status Mask 1
    d[4] = {0x380000, 0x155, false, std::nullopt}; // read Status 3 with cells set
    d[5] = {0x440000, 0x3FF, true, std::nullopt};  // write Request BIST
    return d;
}
// What those devices send, device 1 first (no CRC).
const std::vector<std::uint32_t> kSixWords = {0x000100, 0x894000, 0x400200, 0xAEAA00, 0x395500, 0xC7FF00};
} // namespace

TEST(DaisyChain, EachLengthTakesTheFirstDevicesInOrderAndEachFrameStandsInItsOwnPlace)
{
    const DaisyChain::Devices devices = sixDevices();
    for (int length : {2, 3, 4, 6}) {
        SCOPED_TRACE(length);
        const std::vector<std::uint32_t> words = DaisyChain::Words(devices, length);
        const std::vector<std::uint32_t> expected(kSixWords.begin(), kSixWords.begin() + length);
        EXPECT_EQ(words, expected);
        // The transfer: device k's frame, with its own CRC, in entries 24(k-1)..24k-1.
        const BitVector bits = gate24::ChainBits(words);
        ASSERT_EQ(int(bits.size()), DaisyChain::Bits(length));
        for (int k = 0; k < length; ++k)
            EXPECT_EQ(gate24::FrameAt(bits, k), gate24::WithCrc(kSixWords[std::size_t(k)])) << "device " << k + 1;
    }
    for (int length : {-1, 0, 1, 5, 7})
        EXPECT_TRUE(DaisyChain::Words(devices, length).empty()) << length;
}

TEST(DaisyChain, AFrameReadsWithItsCellsOrItsChannelAndWritesItsCells)
{
    struct Row
    {
        const char* what;
        DaisyChain::Device device;
        std::uint32_t word;
    } rows[] = {
        {"read, cells as data", {0x140000, 0x0F0, false, std::nullopt}, 0x14F000},
        {"write", {0x140000, 0x0F0, true, std::nullopt}, 0x94F000},
        {"ADC request read: the channel whatever the cells", {0x400000, 0x3FF, false, 0x300}, 0x400300},
        {"ADC request write: the cells", {0x400000, 0x3FF, true, 0x300}, 0xC3FF00},
        {"cells beyond ten bits are not sent", {0x000000, 0xFFFF, true, std::nullopt}, 0x83FF00},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DaisyChain::FrameWord(r.device), r.word) << r.what;

    // The list entries that read a channel.
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("Req ADC (IGBT temp)")), 0x000u);
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("Req ADC (AMUXIN)")), 0x100u);
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("Req ADC (VCC)")), 0x200u);
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("Req ADC (GH temp)")), 0x300u);
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("Request ADC")), std::nullopt);
    EXPECT_EQ(jorvane::ReadDataOf(QStringLiteral("req adc (VCC)")), std::nullopt) << "compared by exact text";
}

TEST(DaisyChain, TheReplyIsSplitBackToTheDevicesThatReadAndTheChainReaches)
{
    // A 144-bit reply whose frame k carries data 0x100 + k.
    BitVector reply(144, 0);
    for (int k = 0; k < 6; ++k) {
        const std::uint32_t frame = gate24::WithCrc(std::uint32_t(0x100 + k) << 8);
        for (int i = 0; i < 24; ++i)
            reply[std::size_t(24 * k + i)] = (frame >> i) & 1u;
    }
    const std::array<bool, 6> allRead{true, true, true, true, true, true};
    const std::array<bool, 6> someRead{true, false, true, false, true, true};
    struct Row
    {
        int length;
        std::array<bool, 6> reads;
        DaisyChain::Split split;
    } rows[] = {
        {2, allRead, {0x100, 0x101}},
        {3, allRead, {0x100, 0x101, 0x102}},
        {4, allRead, {0x100, 0x101, 0x102, 0x103}},
        {6, allRead, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105}},
        {2, someRead, {0x100, std::nullopt}},
        {4, someRead, {0x100, std::nullopt, 0x102, std::nullopt}},
        {6, someRead, {0x100, std::nullopt, 0x102, std::nullopt, 0x104, 0x105}},
        {5, allRead, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        EXPECT_EQ(DaisyChain::SplitReply(reply, r.length, r.reads), r.split);
    }
    // A reply shorter than the chain: what it does not reach is 0, never an earlier reply.
    BitVector shortReply(reply.begin(), reply.begin() + 48);
    EXPECT_EQ(DaisyChain::SplitReply(shortReply, 3, allRead), (DaisyChain::Split{0x100, 0x101, 0x000}));
}

TEST(DaisyChain, NoChainFitsTheEightBytePacketOfADongleBelowFirmwareFive)
{
    for (int length : {2, 3, 4, 6}) {
        SCOPED_TRACE(length);
        EXPECT_GT(DaisyChain::Bits(length), DaisyChain::kMaxBits8ByteDongle);
        EXPECT_FALSE(DaisyChain::Carries(length, {4, 9, 9}));
        EXPECT_TRUE(DaisyChain::Carries(length, {5, 0, 0}));
        EXPECT_TRUE(DaisyChain::Carries(length, {5, 4, 7}));
    }
}
