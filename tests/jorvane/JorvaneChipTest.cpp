// The simulated gate driver: one frame late, CRC-checked, chained; and the base view's read
// protocol against it.

#include "CBase24View.h"
#include "Gate24Frame.h"
#include "GateHost.h"
#include "JorvaneChip.h"
#include "JorvaneProfile.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace {
// Clocks `words` through the chip as one chain of 24 bits per word and gives back the reply frames
// that `ClockThrough` returns. With `zeroSecondCrc` set, the second frame goes out with a zero
// CRC, which is how the chain-of-three test gives device 2 a CRC error.
std::vector<std::uint32_t> Chain(JorvaneChip& chip, const std::vector<std::uint32_t>& words, bool zeroSecondCrc = false)
{
    // The length is what tells the chip how long the chain is. For example, three words make 72
    // bits, while 120 or 32 bits are answered with zero frames only.
    return ClockThrough(chip, gate24::ChainBits(words, zeroSecondCrc), std::uint32_t(24 * words.size()));
}

// A chain of one talks to device 1 only. Its single reply answers the frame sent before this one,
// not `word` itself.
std::uint32_t Single(JorvaneChip& chip, std::uint32_t word) { return Chain(chip, {word}).front(); }

// Strips each reply frame down to its data field, so that a chain's replies compare directly with
// the plain values written.
std::vector<std::uint32_t> DataOf(const std::vector<std::uint32_t>& frames)
{
    std::vector<std::uint32_t> data;
    for (std::uint32_t f : frames)
        data.push_back(gate24::DataOf(f));
    return data;
}
} // namespace

TEST(JorvaneChip, WritesAreStoredAndEveryFrameIsAnsweredInTheNext)
{
    JorvaneChip chip;
    // The chip holds no earlier frame yet, so the first reply is all zeros.
    EXPECT_EQ(Single(chip, gate24::WriteWord(0x02, 0x140)), 0u) << "nothing came before";
    // This read's reply answers the write before it, so it carries 0x140 even though it is a read.
    const std::uint32_t echo = Single(chip, gate24::ReadWord(0x02));
    EXPECT_EQ(gate24::DataOf(echo), 0x140u) << "the write's answer";
    // Bits 18..22 of the reply hold the register address, here 0x02.
    EXPECT_EQ((echo >> 18) & 0x1F, 0x02u);
    // A reply whose CRC already matches comes back unchanged from `WithCrc`.
    EXPECT_EQ(gate24::WithCrc(echo), echo) << "replies carry a valid CRC";
    EXPECT_EQ(gate24::DataOf(Single(chip, gate24::ReadWord(0x02))), 0x140u) << "the read's answer";
    EXPECT_EQ(chip.Register(1, 0x02), 0x140);
    EXPECT_EQ(chip.CrcErrors(1), 0);
}

TEST(JorvaneChip, RegistersWithRulesOfTheirOwn)
{
    JorvaneChip chip;
    struct Row
    {
        const char* what;
        std::vector<std::uint32_t> frames; // without CRC
        std::uint32_t answer;              // data of the reply to the frame after the last one
    } rows[] = {
        {"cells 7..9 of Operating Mode 2 cannot be written",
         {gate24::WriteWord(0x01, 0x3FF), gate24::ReadWord(0x01)}, 0x07F},
        {"a status bit is cleared by writing 1",
         {gate24::WriteWord(0x0A, 0x005), gate24::ReadWord(0x0A)}, 0x3FA},
        {"the ADC request answers the selected channel", {0x400200}, 0x123},
        {"test pages ignore writes before the passcode",
         {gate24::kWriteFlag | 0x550000 | 0xA500, 0x550000}, 0x100},
        {"test pages take writes after it",
         {0xD1C600, gate24::kWriteFlag | 0x550000 | 0xA500, 0x550000}, 0x1A5},
    };
    // Each row starts with status register 0x0A set to 0x3FF and ADC channel 2 set to 0x123. Other
    // state is kept across rows, so the last row's test mode is still on after the loop.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        chip.SetRegister(1, 0x0A, 0x3FF);
        chip.SetAdc(1, 2, 0x123);
        for (std::uint32_t f : r.frames)
            Single(chip, f);
        // An extra frame fetches the answer to the row's last frame, because every frame is
        // answered one frame late. Row 1: writing 0x3FF reads back 0x07F, because cells 7..9
        // (0x380) are masked. Row 2: writing 0x005 over 0x3FF reads back 0x3FA, because the ones
        // written clear those bits.
        EXPECT_EQ(gate24::DataOf(Single(chip, 0x000000)), r.answer);
    }
    EXPECT_TRUE(chip.TestMode(1));
    EXPECT_EQ(chip.Page(1, 21, 1), 0xA5);
}

TEST(JorvaneChip, TestPagesAnswerAReadInItsOwnFrame)
{
    JorvaneChip chip;
    Single(chip, 0xD1C600);
    Single(chip, gate24::kWriteFlag | 0x7E0000 | 0x3C00); // register 31, page 2
    Single(chip, gate24::WriteWord(0x02, 0x155));
    const std::uint32_t read = Single(chip, 0x7E0000);
    EXPECT_EQ(gate24::DataOf(read), 0x23Cu) << "page 2, its value, in the read frame's reply";
    EXPECT_EQ(gate24::WithCrc(read), read);
    EXPECT_EQ(gate24::DataOf(Single(chip, 0x000000)), 0x23Cu) << "and again in the next, as every frame";
    // A test page read with a broken CRC is no read: its reply carries the frame before.
    EXPECT_EQ(chip.Transfer(0x7E0000), gate24::WithCrc(0x000000));
    // The frame after the bad one is answered with zeros, and the bad frame counts as one CRC
    // error.
    EXPECT_EQ(chip.Transfer(gate24::WithCrc(0x000000)), 0u) << "and the bad frame is answered with zeros";
    EXPECT_EQ(chip.CrcErrors(1), 1);
}

TEST(JorvaneChip, AFrameWithAWrongCrcChangesNothingAndLatchesTheSpiError)
{
    JorvaneChip chip;
    chip.SetRegister(1, 0x02, 0x001);
    chip.Transfer(0x894000); // CRC byte 0 where 0xE4 belongs
    // The frame with the wrong CRC is answered only in this next transfer, and that answer is
    // zeros.
    EXPECT_EQ(chip.Transfer(gate24::WithCrc(0x080000)), 0u) << "the bad frame is answered with zeros";
    EXPECT_EQ(chip.Register(1, 0x02), 0x001);
    EXPECT_EQ(chip.CrcErrors(1), 1);
    // Besides the counter, the CRC error latches `kSpiError` in register 0x0C.
    EXPECT_EQ(chip.Register(1, 0x0C), JorvaneDevice::kSpiError);
    // Writing the bit back clears it, the same write-1-to-clear rule as the status row above.
    Single(chip, gate24::WriteWord(0x0C, JorvaneDevice::kSpiError));
    EXPECT_EQ(chip.Register(1, 0x0C), 0);
}

TEST(JorvaneChip, DaisyChainsGiveEachDeviceItsOwnFrameAndReply)
{
    // Five is left out because the chip models no chain of five.
    for (int n : {2, 3, 4, 6}) {
        SCOPED_TRACE(n);
        JorvaneChip chip;
        std::vector<std::uint32_t> writes, reads, values;
        for (int k = 1; k <= n; ++k) {
            // Each device gets a distinct value, for example k=3 gives 0xC3, so a reply landing in
            // the wrong slot would show.
            values.push_back(std::uint32_t(0x40 * k + k));
            writes.push_back(gate24::WriteWord(0x03, values.back()));
            reads.push_back(gate24::ReadWord(0x03));
        }
        // The first chain of reads returns the echoes of the writes. The second returns the stored
        // registers. Both must equal `values`.
        Chain(chip, writes);
        EXPECT_EQ(DataOf(Chain(chip, reads)), values) << "each device's write echo";
        EXPECT_EQ(DataOf(Chain(chip, reads)), values) << "each device's register";
        // Devices past the chain length were never addressed and stay 0.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(chip.Register(k, 0x03), k <= n ? values[std::size_t(k - 1)] : 0u) << k;
        // A single frame talks to device 1 only.
        Single(chip, gate24::WriteWord(0x03, 0));
        EXPECT_EQ(chip.Register(1, 0x03), 0);
        EXPECT_EQ(chip.Register(2, 0x03), values[1]);
    }
}

TEST(JorvaneChip, OnlyDeviceTwoSeesTheCrcErrorOfAChainOfThreeAndOtherLengthsAreNotClocked)
{
    JorvaneChip chip;
    // Only the second frame carries the zeroed CRC, so device 2 rejects its write and devices 1
    // and 3 store theirs.
    Chain(chip, {gate24::WriteWord(0x04, 1), gate24::WriteWord(0x04, 2), gate24::WriteWord(0x04, 3)}, true);
    EXPECT_EQ(chip.Register(1, 0x04), 1);
    EXPECT_EQ(chip.Register(2, 0x04), 0);
    EXPECT_EQ(chip.Register(3, 0x04), 3);
    EXPECT_EQ(chip.CrcErrors(2), 1);
    EXPECT_EQ(chip.CrcErrors(1) + chip.CrcErrors(3), 0);

    // Five frames (there is no such chain) or a length that is no multiple of 24.
    const BitVector five = gate24::ChainBits(std::vector<std::uint32_t>(5, gate24::WriteWord(0x04, 0x3FF)));
    // 120 bits is five frames, and 32 bits is not a multiple of 24. Both lengths must get all-zero
    // replies and leave every register untouched, as the check below confirms.
    for (std::uint32_t length : {120u, 32u}) {
        SCOPED_TRACE(length);
        for (std::uint32_t frame : ClockThrough(chip, five, length))
            EXPECT_EQ(frame, 0u);
    }
    EXPECT_EQ(chip.Register(1, 0x04), 1);
}

TEST(JorvaneChip, TheBoardPutsItsFaultLinesOnTheDonglesInputs)
{
    JorvaneChip chip;
    // Input 0 carries the low side, input 1 the high side; 0 is a fault.
    EXPECT_EQ(chip.InputLevels(), (std::array<std::uint8_t, 2>{1, 1}));
    // With these arguments, input 1 (the high side) drops to 0, which marks a fault.
    chip.SetFaultLines(true, false);
    EXPECT_EQ(chip.InputLevels(), (std::array<std::uint8_t, 2>{1, 0}));
    chip.SetFaultLines(false, true);
    EXPECT_EQ(chip.InputLevels(), (std::array<std::uint8_t, 2>{0, 1}));
}

// The base view's Read against the chip, replies coming back through the event loop.
class ChipProtocolTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        // Routes the frames the view sends through the chip and delivers the chip's replies to
        // `view`.
        AnswerFromChip(chip, [this] { return view; });
    }

    class Reader : public CBase24View
    {
    public:
        // The one-row form gives `ReadRegister` a row 0 to work on.
        Reader() : CBase24View(jorvane::Profile(), OneRow()) {}
        static regrows::FormSpec OneRow()
        {
            regrows::FormSpec form;
            form.rows.resize(1);
            return form;
        }
        std::vector<std::uint32_t> painted;
        // Records the reply data each time a read is painted, so the tests can check what was
        // shown and how many times.
        void PaintRead(int) override { painted.push_back(ReplyData()); }
    };

    JorvaneChip chip;
    Reader reader;
    QObject* view = &reader;
};

TEST_F(ChipProtocolTest, AReadSendsItsFrameTwiceAndPaintsTheRegister)
{
    chip.SetRegister(1, 0x02, 0x2AB);
    // The read frame goes out twice (0x0800EC with its CRC). The second copy fetches the chip's
    // answer to the first.
    reader.ReadRegister(0, 0x080000);
    ASSERT_TRUE(waitUntil([&] { return !reader.painted.empty(); }));
    EXPECT_EQ(reader.painted, std::vector<std::uint32_t>{0x2AB});
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x0800EC, 0x0800EC}));

    // Write, then Read at once: the write's echo is not the answer, the new value is.
    reader.SendWord(gate24::WriteWord(0x02, 0x155));
    reader.ReadRegister(0, 0x080000);
    ASSERT_TRUE(waitUntil([&] { return reader.painted.size() == 2; }));
    EXPECT_EQ(reader.painted.back(), 0x155u);
    // Five words in all: the first read's two, the write, and the second read's two. The write's
    // echo is not taken as the read's answer.
    EXPECT_EQ(GateHost::Words().size(), 5u);
    // Once painted, the row has no read left waiting.
    EXPECT_FALSE(reader.ReadPending(0));
}
