// The chip's word, the secured SPE_MODE write and the label table, without widgets.

#include "DorrinWord.h"
#include "WordBits.h"
#include "../../plugins/dorrin/LabelTable.h"

// The other device family's labels: step names written by one are read by the other's files.
#include "../../plugins/lunmark/LabelTable.h"

#include <gtest/gtest.h>

using namespace dorrin;

TEST(DorrinWordTest, WordsPutTheAddressAndTheFlagsAndWriteBitsInTheTopByte)
{
    // The address fills bits 24 and up. A write adds bit 30 and a flags read adds bit 31, while
    // bit 23 marks the second flag bank.
    EXPECT_EQ(ReadWord(0x0A), 0x0A000000u);
    EXPECT_EQ(WriteWord(0x0A), 0x4A000000u);
    EXPECT_EQ(WriteWord(0x3B, 5), 0x7B000005u);
    EXPECT_EQ(WriteWord(0x01, 0xFF123456), 0x41123456u); // data is 24 bits
    EXPECT_EQ(FlagsReadWord(0x0A), 0x8A000000u);
    EXPECT_EQ(FlagsReadWord(0x0B, true), 0x8B800000u);
    EXPECT_EQ(ReadWord(0x7F), 0x3F000000u); // six address bits

    const BitVector bits = WordBits::Of(0x4A000000, 32);
    ASSERT_EQ(bits.size(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(bits[std::size_t(i)], (i == 25 || i == 27 || i == 30) ? 1 : 0) << i;
    // For a count of eight only the lowest eight bits are taken.
    EXPECT_EQ(WordBits::Of(0xFFFFFFFF, 8), BitVector(8, 1));
}

TEST(DorrinWordTest, SecureModeWordAnswersTheRandomCodeInverted)
{
    struct Case
    {
        std::uint8_t code;
        SpeMode mode;
        bool keep67;
        std::uint32_t word;
    } cases[] = {
        {0x5A, SpeMode::Flash, false, 0x440002A5},
        {0xC3, SpeMode::Init, true, 0x440001FC}, // bits 6 and 7 as read
        {0x5A, SpeMode::Init, true, 0x44000165},
        {0x00, SpeMode::ResetSgInputs, false, 0x440003FF},
        {0xFF, SpeMode::Reset, false, 0x44000000},
        {0x5A, SpeMode::Init, false, 0x440001A5},
    };
    // Bits 8-9 carry the mode (Reset 0, Init 1, Flash 2, ResetSgInputs 3) and the low byte carries
    // the code inverted: 0x5A with Flash gives 0x200 | 0xA5. With keep67, bits 6 and 7 come from
    // the code itself, so 0xC3 gives 0xC0 | (0x3C & 0x3F) = 0xFC.
    for (const auto& c : cases)
        EXPECT_EQ(SecureModeWord(c.code, c.mode, c.keep67), c.word) << int(c.code);
}

TEST(DorrinWordTest, LabelTableHoldsItsTextsAtTheirPlaces)
{
    EXPECT_EQ(LabelTable::Text(0), QStringLiteral("All Functions Disabled"));
    EXPECT_EQ(LabelTable::Text(17), QStringLiteral("Voltage at SG16"));
    EXPECT_EQ(LabelTable::Text(46), QStringLiteral("Leakage measurement of other channels"));
    EXPECT_EQ(LabelTable::Text(LabelTable::AmuxRegWrite), QStringLiteral("AMUX Reg Write"));
    EXPECT_EQ(LabelTable::Text(86), QStringLiteral("Fuse 8 Reg Write"));
    EXPECT_EQ(LabelTable::Text(LabelTable::Wait), QStringLiteral("Wait"));
    EXPECT_EQ(LabelTable::Text(94), QStringLiteral("Advanced 4"));
    EXPECT_EQ(LabelTable::Text(104), QStringLiteral("5s"));
    EXPECT_EQ(LabelTable::Text(LabelTable::CurrentOff), QStringLiteral("Off"));
    EXPECT_EQ(LabelTable::Text(112), QStringLiteral("20ma"));
    // Places outside the table, kCount itself and -1, give an empty string.
    EXPECT_EQ(LabelTable::Text(LabelTable::kCount), QString());
    EXPECT_EQ(LabelTable::Text(-1), QString());

    // Steps both families write are spelt alike, whatever their places.
    for (int i : {int(LabelTable::AmuxRegWrite), int(LabelTable::GotoFlashMode), int(LabelTable::GotoInitMode),
                  int(LabelTable::GotoResetMode), int(LabelTable::ResetSgInputs), int(LabelTable::AssertSafebPin),
                  int(LabelTable::BurnFuse), int(LabelTable::Fuse0RegWrite), int(LabelTable::Wait)}) {
        bool found = false;
        // Each shared step label must appear somewhere in the other family's table, at any place.
        for (int j = 0; j < lunmark::LabelTable::kCount && !found; ++j)
            found = lunmark::LabelTable::Text(j) == LabelTable::Text(i);
        EXPECT_TRUE(found) << LabelTable::Text(i).toStdString();
    }
}
