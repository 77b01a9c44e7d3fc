// The simulated microcode chip: single-register frames, counted bursts and RAM streams.

#include "MicrocodeChip.h"

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t kAck32 = 0xAAA8AAA8;
}

TEST(MicrocodeChip, SingleRegisterFramesRoundTrip)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    EXPECT_EQ(chip.Transfer(0x20011234, 32), kAck32); // write 0x100
    EXPECT_EQ(chip.Register(0x100), 0x1234);
    EXPECT_EQ(chip.Transfer(0xA0010000, 32), 0xAAA81234u); // read 0x100
    EXPECT_EQ(chip.Transfer(0x3521001F, 32), kAck32);
    EXPECT_EQ(chip.Register(0x1A9), 0x001F);
    // A command half of 0 (address beyond the chip) writes nothing.
    EXPECT_EQ(chip.Transfer(0x00005555, 32), kAck32);
    EXPECT_EQ(chip.Register(0), 0);

    // Through the dongle's byte view: 32 bits, most significant byte first.
    SimSpiFrame frame;
    frame.bitCount = 32;
    frame.mosi = {0xA0, 0x01, 0x00, 0x00};
    EXPECT_EQ(chip.Exchange(frame), (std::vector<std::uint8_t>{0xAA, 0xA8, 0x12, 0x34}));
    frame.bitCount = 24;
    frame.mosi = {0xA0, 0x01, 0x00};
    EXPECT_EQ(chip.Exchange(frame), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST(MicrocodeChip, CountedBurstsWriteAndReadConsecutiveRegisters)
{
    MicrocodeChip chip(MicrocodeChip::TwoChannel());
    // Three words from 0x1C0.
    EXPECT_EQ(chip.Transfer(0x3803, 16), 0xAAA8u);
    for (std::uint32_t w : {0x0011u, 0x0022u, 0x0033u})
        EXPECT_EQ(chip.Transfer(w, 16), 0xAAA8u);
    EXPECT_FALSE(chip.InBurst());
    EXPECT_EQ(chip.Register(0x1C0), 0x11);
    EXPECT_EQ(chip.Register(0x1C2), 0x33);
    // The burst is over: the next word is a command again (read two from 0x1C1).
    EXPECT_EQ(chip.Transfer(0xB822, 16), 0xAAA8u);
    EXPECT_EQ(chip.Transfer(0, 16), 0x22u);
    EXPECT_EQ(chip.Transfer(0, 16), 0x33u);
    EXPECT_FALSE(chip.InBurst());
}

TEST(MicrocodeChip, StreamsGoToTheSelectedPageUntilA32BitFrame)
{
    struct Row
    {
        const char* what;
        MicrocodeChip::Variant variant;
        std::uint16_t select;
        int codeRam; // 0: the data RAM
    } rows[] = {
        {"Pallix code RAM 3", MicrocodeChip::Pallix(), 4, 3},
        {"Pallix data RAM", MicrocodeChip::Pallix(), 0x0100, 0},
        {"Quarrow code RAM 2", MicrocodeChip::TwoChannel(), 2, 2},
        {"Quarrow data RAM", MicrocodeChip::TwoChannel(), 0x0004, 0},
    };
    for (const Row& r : rows) {
        MicrocodeChip chip(r.variant);
        // Selection register by a one-word burst, then an open stream from address 0.
        chip.Transfer(0x7FE1, 16);
        chip.Transfer(r.select, 16);
        EXPECT_EQ(chip.Register(0x3FF), r.select) << r.what;
        chip.Transfer(0x0000, 16);
        for (std::uint16_t w : {0xF0F0, 0x0001, 0x1234})
            EXPECT_EQ(chip.Transfer(w, 16), 0xAAA8u) << r.what;
        EXPECT_TRUE(chip.InBurst()) << r.what;
        const auto ram = r.codeRam ? chip.CodeRam(r.codeRam) : chip.DataRam();
        ASSERT_GE(ram.size(), 3u) << r.what;
        EXPECT_EQ(ram[0], 0xF0F0) << r.what;
        EXPECT_EQ(ram[2], 0x1234) << r.what;
        EXPECT_EQ(chip.Register(0), 0) << r.what; // the stream did not reach the registers

        // A 32-bit frame ends the stream; an open read streams the words back, one per frame.
        EXPECT_EQ(chip.Transfer(0x7FE10000u | r.select, 32), kAck32) << r.what;
        EXPECT_FALSE(chip.InBurst()) << r.what;
        EXPECT_EQ(chip.Transfer(0x8000, 16), 0xAAA8u) << r.what;
        EXPECT_EQ(chip.Transfer(0, 16), 0xF0F0u) << r.what;
        EXPECT_EQ(chip.Transfer(0, 16), 0x0001u) << r.what;
        EXPECT_EQ(chip.Transfer(0, 16), 0x1234u) << r.what;
    }
    // Data RAM words are reached by single frames below the register space too; past the RAM's
    // end a stream neither stores nor answers anything.
    MicrocodeChip chip(MicrocodeChip::TwoChannel());
    chip.Transfer(0x7FE10004, 32);
    EXPECT_EQ(chip.Transfer(0x00A15678, 32), kAck32); // write word 5
    EXPECT_EQ(chip.DataRam()[5], 0x5678);
    EXPECT_EQ(chip.Transfer(0x80A10000, 32), 0xAAA85678u);
    chip.Transfer(0x0FE0, 16); // open write stream from word 127
    chip.Transfer(0x1111, 16);
    chip.Transfer(0x2222, 16); // word 128 does not exist
    EXPECT_EQ(chip.DataRam()[127], 0x1111);
    EXPECT_EQ(chip.DataRam().size(), 128u);
}

TEST(MicrocodeChip, CountedBurstsBelowTheRegistersReachTheSelectedPage)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    // No page selected: registers.
    chip.Transfer(0x08A1, 16);
    chip.Transfer(0x1111, 16);
    EXPECT_EQ(chip.Register(0x45), 0x1111);
    // The data RAM page: word 69, then the burst is over.
    chip.Transfer(0x7FE10100, 32);
    chip.Transfer(0x08A2, 16);
    chip.Transfer(0x1234, 16);
    chip.Transfer(0x5678, 16);
    EXPECT_FALSE(chip.InBurst());
    EXPECT_EQ(chip.DataRam()[69], 0x1234);
    EXPECT_EQ(chip.DataRam()[70], 0x5678);
    EXPECT_EQ(chip.Register(0x45), 0x1111);
    chip.Transfer(0x88A1, 16);
    EXPECT_EQ(chip.Transfer(0, 16), 0x1234u);
    EXPECT_FALSE(chip.InBurst());
    // An open stream with no page selected stores nothing and never ends in the registers.
    chip.Transfer(0x7FE10000, 32);
    chip.Transfer(0x0000, 16);
    for (int i = 0; i < 40; ++i)
        chip.Transfer(0x4444, 16);
    EXPECT_EQ(chip.Register(0), 0);
    EXPECT_TRUE(chip.InBurst());
    ASSERT_EQ(chip.Log().size(), 50u);
    EXPECT_EQ(chip.Log().front(), (MicrocodeChip::LoggedFrame{0x08A1, 16}));
    EXPECT_EQ(chip.Log()[2], (MicrocodeChip::LoggedFrame{0x7FE10100, 32}));
}
