// The frame with its CRC-8, alone and in daisy chains.

#include "CBase24View.h"
#include "Gate24Frame.h"
#include "Gate24Module.h"
#include "GateHost.h"
#include "JorvaneProfile.h"

#include <gtest/gtest.h>

// Each word has a zero low byte, so WithCrc(word) is the word OR'd with its CRC.
TEST(Gate24Frame, CrcOfKnownWords)
{
    struct Row
    {
        std::uint32_t word;
        std::uint8_t crc;
    } rows[] = {
        {0x000000, 0x69}, {0x080000, 0xEC}, {0x280000, 0xA6}, {0x400000, 0xFD}, {0x800000, 0x6E},
        {0x88FF00, 0xA9}, {0x894000, 0xE4}, {0x840200, 0xE5}, {0x400200, 0xA3}, {0x550000, 0xE4},
        {0xFFFF00, 0x93}, {0xD1C600, 0xD1}, {0xA80000, 0xA1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(gate24::Crc8(r.word), r.crc) << std::hex << r.word;
        EXPECT_EQ(gate24::WithCrc(r.word), r.word | r.crc) << std::hex << r.word;
    }
    // The CRC covers bits 23..8 only; whatever stands in the low byte is replaced.
    EXPECT_EQ(gate24::WithCrc(0x8940FF), 0x8940E4u);
}

TEST(Gate24Frame, AFrameIsTwentyFourBitsLeastSignificantFirstInThirtyTwoEntries)
{
    // 0x8940E4 has bits 2, 5, 6, 7 (0xE4), 14 (0x40) and 16, 19, 23 (0x89). Entry i holds bit i,
    // and entries 24..31 stay 0.
    const BitVector bits = gate24::FrameBits(0x894000); // goes out as 0x8940E4
    ASSERT_EQ(bits.size(), 32u);
    std::vector<int> ones;
    for (int i = 0; i < 32; ++i)
        if (bits[std::size_t(i)])
            ones.push_back(i);
    EXPECT_EQ(ones, (std::vector<int>{2, 5, 6, 7, 14, 16, 19, 23}));
    EXPECT_EQ(gate24::FrameAt(bits, 0), 0x8940E4u);
}

class Gate24ChainTest : public Gate24Fixture
{
};

TEST_F(Gate24ChainTest, ChainsCarryOneFramePerDeviceAndOnlyAChainOfThreeCanBreakDeviceTwosCrc)
{
    // Each SendWordsN call makes one transfer of N × 24 bits: 48, 72, 96 and 144.
    CBase24View view(jorvane::Profile(), regrows::FormSpec::Empty(0));
    for (bool crcError : {false, true}) {
        SCOPED_TRACE(crcError);
        GateHost::Reset();
        // The flag is set on each pass, so the false pass checks that unbroken CRCs come out of
        // the same calls.
        view.SetCrcErrorDevice2(crcError);
        view.SendWords2(0x000000, 0x080000);
        view.SendWords3(0x000000, 0x000000, 0x000000);
        view.SendWords4(0x000000, 0x080000, 0x280000, 0x400000);
        view.SendWords6(0x000000, 0x080000, 0x280000, 0x400000, 0x800000, 0x88FF00);
        const auto frames = FakeHost::SentFrames();
        ASSERT_EQ(frames.size(), 4u);
        const int codes[] = {48, 72, 96, 144};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(frames[std::size_t(c)].code, codes[c]);
            EXPECT_EQ(int(frames[std::size_t(c)].bits.size()), codes[c]);
        }
        EXPECT_EQ(gate24::FrameAt(frames[0].bits, 0), 0x000069u);
        EXPECT_EQ(gate24::FrameAt(frames[0].bits, 1), 0x0800ECu) << "a chain of two keeps its CRCs";
        // The default chain of three: three read frames of register 0.
        EXPECT_EQ(gate24::FrameAt(frames[1].bits, 0), 0x000069u);
        EXPECT_EQ(gate24::FrameAt(frames[1].bits, 1), crcError ? 0x000000u : 0x000069u);
        EXPECT_EQ(gate24::FrameAt(frames[1].bits, 2), 0x000069u);
        // Every entry of the three-frame chain must equal entry i % 24 of the single frame for
        // word 0. The exception is entries 24..31, which under crcError hold device 2's CRC byte
        // because frames go out least significant bit first.
        for (int i = 0; i < 72; ++i) {
            const bool crcOfDevice2 = i >= 24 && i < 32; // bits 7..0 of the second frame
            if (!(crcError && crcOfDevice2)) {
                EXPECT_EQ(frames[1].bits[std::size_t(i)], gate24::FrameBits(0)[std::size_t(i % 24)]) << i;
            }
        }
        const std::uint32_t four[] = {0x000069, 0x0800EC, 0x2800A6, 0x4000FD};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(gate24::FrameAt(frames[2].bits, k), four[k]) << k;
        const std::uint32_t six[] = {0x000069, 0x0800EC, 0x2800A6, 0x4000FD, 0x80006E, 0x88FFA9};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(gate24::FrameAt(frames[3].bits, k), six[k]) << k;
    }
}

TEST_F(Gate24ChainTest, NothingIsSentWithoutAHostAndAFailedSendSaysSo)
{
    CBase24View view(jorvane::Profile(), regrows::FormSpec::Empty(0));
    FakeHost::SetResult(false);
    EXPECT_FALSE(view.SendWord(0x080000));
    // A refused send still reaches the host, which records it, so SendWord reports false without
    // dropping the frame silently.
    EXPECT_EQ(FakeHost::SentFrames().size(), 1u);
    FakeHost::SetResult(true);
    EXPECT_TRUE(view.SendWord(0x080000));

    // Once the module is reset, no host is linked. Sends return false, and neither frames nor
    // dongle commands are recorded.
    gate24::Module().Reset();
    GateHost::Reset();
    EXPECT_FALSE(view.SendWord(0x080000));
    EXPECT_FALSE(view.SendWords3(0, 0, 0));
    view.SendDataWord(7, 1);
    EXPECT_TRUE(FakeHost::SentFrames().empty());
    EXPECT_TRUE(GateHost::Commands().empty());
}
