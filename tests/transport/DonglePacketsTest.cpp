/*
 * Checks the bytes DonglePackets produces. These are the SPI word packets of the 8-byte generation
 * and of the 16-byte one, which grows to 32 bytes for long words, including the special frames
 * that SendOptions selects and the watchdog lengths 254 and 255. The tests also cover command and
 * reference-clock packets, the longest word LongestWordIn allows for a read size, and IsPoll and
 * IsEchoed, which pick out the packets the dongle answers by itself. Most checks are tables of
 * cases run through Build, which makes PacketInputs from a case's settings and extra fields and
 * picks the builder by generation. An empty expected list stands for a refused build.
 */
#include "DonglePackets.h"

#include <gtest/gtest.h>

#include "TestHelpers.h"

#include <string>
#include <vector>

namespace {

// Only the first size bytes count; the rest of the fixed buffer is not compared.
std::vector<std::uint8_t> Bytes(const BuiltPacket& p)
{
    return std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.begin() + p.size);
}

struct PacketCase
{
    const char* name;
    int generation; // 8 or 16
    SpiSettings settings;
    PacketInputs extra;   // outputs, start pulse, port, ... (settings taken from above)
    SendOptions options;
    BitVector bits;
    std::vector<std::uint8_t> expected; // empty: the build fails
    // Whether the built packet asks for the word-sent notice; checked only when the build
    // succeeds.
    bool notify;
};

// The defaults are csPolarity 1 with both data polarities 0, the combination that puts 0x30 in
// byte 1 of every default case below.
SpiSettings Settings(std::uint32_t length, std::uint32_t clock = 0, std::uint8_t lsbFirst = 0, std::uint32_t type = 0,
                     std::uint32_t cs = 1, std::uint32_t di = 0, std::uint32_t dout = 0)
{
    SpiSettings s;
    s.wordLength = length;
    s.clockCode = clock;
    s.lsbFirst = lsbFirst;
    s.spiType = type;
    s.csPolarity = cs;
    s.diPolarity = di;
    s.doPolarity = dout;
    return s;
}

PacketInputs Fields(std::uint8_t outputs = 0, std::uint8_t output8 = 0, std::uint8_t pulse = 0, std::uint8_t port = 0)
{
    PacketInputs in;
    in.outputs = outputs;
    in.output8 = output8;
    in.startPulseWidth = pulse;
    in.spiPort = port;
    return in;
}

// Only output8, outputs, start pulse width and port are taken from extra. A generation of 8 picks
// the 8-byte builder, and any other value picks the 16-byte one.
BuiltPacket Build(const PacketCase& c)
{
    const PacketInputs in = PacketInputs::Make(c.settings, c.extra.output8, c.extra.outputs, c.extra.startPulseWidth,
                                               c.extra.spiPort, 0, c.options);
    return c.generation == 8 ? DonglePackets::BuildWordPacket8(in, c.bits) : DonglePackets::BuildWordPacket16(in, c.bits);
}

} // namespace

// Byte 0 holds the word length. Byte 1 holds the clock code in bits 6-7, the type in its low bits,
// bit 3 set for csPolarity 0, and bits 4-5 set for data polarities of 0. So Settings(8, 3, 0, 3,
// 0, 1, 1) gives 0xC0 + 0x08 + 0x03 = 0xCB. In the 8-byte packet, output 8 adds 0x80 to byte 0 (8
// + 0x80 = 0x88) and outputs-only adds 0x40. Thus 48 + 0x40 = 0x70 fits, but 64 + 0x40 reaches
// 0x80. Data starts at byte 3.
TEST(DonglePackets, LayoutsOfBothGenerations)
{
    // Byte 1 of the defaults: csPolarity 1 (bit 3 clear), di/do polarity 0 (bits 4, 5 set).
    const std::vector<PacketCase> cases = {
        {"8 bits, MSB first, element 0 set", 8, Settings(8), Fields(), {}, bitsOf(1, 8),
         {0x08, 0x30, 0x00, 0x01, 0, 0, 0, 0}, true},
        {"8 bits, LSB first, element 0 set", 8, Settings(8, 0, 1), Fields(), {}, bitsOf(1, 8),
         {0x08, 0x30, 0x00, 0x80, 0, 0, 0, 0}, true},
        {"12 bits send one byte: the low four bits are dropped", 8, Settings(12), Fields(), {}, bitsOf(0xABC, 12),
         {0x0C, 0x30, 0x00, 0xAB, 0, 0, 0, 0}, true},
        {"40 bits fill the 8-byte packet", 8, Settings(40), Fields(), {}, bitsOf(0x0102030405, 40),
         {0x28, 0x30, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}, true},
        {"41 bits do not fit 8 bytes", 8, Settings(41), Fields(), {}, bitsOf(0, 41), {}, false},
        {"vector shorter than the length", 8, Settings(16), Fields(), {}, bitsOf(0, 15), {}, false},
        {"clock codes 0-3 in bits 6-7, polarities inverted, type 3", 8, Settings(8, 3, 0, 3, 0, 1, 1),
         Fields(0xA5, 1), {}, bitsOf(0x5A, 8), {0x88, 0xCB, 0xA5, 0x5A, 0, 0, 0, 0}, true},
        {"clock codes of the fast generation give 0 here", 8, Settings(8, 4), Fields(), {}, bitsOf(0, 8),
         {0x08, 0x30, 0, 0, 0, 0, 0, 0}, true},
        {"outputs-only: +0x40, start pulse in byte 3, no data", 8, Settings(16), Fields(0x0F, 1, 7),
         SendOptions::OutputsOnly(), bitsOf(0xFFFF, 16), {0xD0, 0x30, 0x0F, 0x07, 0, 0, 0, 0}, false},
        {"outputs-only of a 48-bit view: no data, so it fits", 8, Settings(48), Fields(0x01), SendOptions::OutputsOnly(),
         bitsOf(0, 48), {0x70, 0x30, 0x01, 0x00, 0, 0, 0, 0}, false},
        {"outputs-only from 64 bits on would hit output 8's bit", 8, Settings(64), Fields(), SendOptions::OutputsOnly(),
         bitsOf(0, 64), {}, false},
        {"version request: length 9, one zero byte, no notice", 8, Settings(32), Fields(), SendOptions::VersionRequest(),
         bitsOf(0, 16), {0x09, 0x30, 0, 0, 0, 0, 0, 0}, false},
        {"update mode: type 7, no notice", 8, Settings(8), Fields(), SendOptions::UpdateMode(), bitsOf(0, 8),
         {0x08, 0x37, 0, 0, 0, 0, 0, 0}, false},
        {"exit frame: length 14, one data byte", 8, Settings(8), Fields(), SendOptions::ExitFrame(), bitsOf(0, 16),
         {0x0E, 0x30, 0, 0, 0, 0, 0, 0}, true},
        {"watchdog 255: start, Advanced 2, 100 ms", 8, Settings(255), Fields(0xFF, 1), {}, bitsOf(0x060A, 32),
         {0x00, 0x16, 0x00, 0x0A, 0x06, 0, 0, 0}, false},
        {"watchdog 254: skip 15", 8, Settings(254), Fields(), {}, bitsOf(0x0F, 32), {0x00, 0x26, 0x00, 0x0F, 0, 0, 0, 0},
         false},
        {"watchdog with fewer than 16 elements", 8, Settings(255), Fields(), {}, bitsOf(0, 15), {}, false},

        {"16 bits, 16-byte packet, clock code 0 = index 2", 16, Settings(16), Fields(0x81, 1, 0, 1), {},
         bitsOf(0x1234, 16), {0x10, 0xB0, 0x82, 0x81, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"clock code 4 (12 MHz) = index 0, type 5", 16, Settings(8, 4, 0, 5), Fields(), {}, bitsOf(0xFF, 8),
         {0x08, 0x35, 0x00, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"clock code 3 (62.5 kHz) = index 6", 16, Settings(8, 3), Fields(), {}, bitsOf(0, 8),
         {0x08, 0x30, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"outputs-only with start pulse 105", 16, Settings(32), Fields(0x03, 0, 105), SendOptions::OutputsOnly(),
         bitsOf(0xFFFFFFFF, 32), {0x20, 0x70, 0x02, 0x03, 0x69, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"96 bits still fit 16 bytes", 16, Settings(96), Fields(), {}, BitVector(96, 1),
         {0x60, 0x30, 0x02, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"update mode in the 16-byte generation", 16, Settings(16), Fields(), SendOptions::UpdateMode(), bitsOf(0, 16),
         {0x10, 0x37, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"254 fails with the vector plug-ins pass", 16, Settings(254), Fields(), {}, bitsOf(0, 32), {}, false},
        {"a long enough vector cannot overrun 32 bytes", 16, Settings(240), Fields(), {}, BitVector(240, 0), {}, false},
    };
    // In the 16-byte packet, data starts at byte 4. Byte 2 holds a clock index (code 0 gives 2,
    // code 4 gives 0, code 3 gives 6) and byte 3 holds the outputs. Outputs-only sets 0x40 in byte
    // 1 instead of byte 0: 0x30 + 0x40 = 0x70.
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltPacket p = Build(c);
        // An empty expectation means the build must be refused; neither bytes nor notice are
        // checked then.
        if (c.expected.empty()) {
            EXPECT_FALSE(p.ok());
            continue;
        }
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(Bytes(p), c.expected);
        // Words ask for a notice, as does the exit frame. Outputs-only, version, update-mode and
        // watchdog frames do not.
        EXPECT_EQ(p.notify, c.notify);
    }
}

TEST(DonglePackets, LongWordsTakeThe32BytePacketWithDataOverTheDataWord)
{
    SpiSettings s = Settings(97);
    BitVector bits(97, 0);
    bits[96] = 1; // most significant bit: bit 7 of the first data byte
    bits[1] = 1;  // bit 1 lands in the last whole byte (bits 8..1 -> byte 4 + 11 = 15), bit 0 is not sent
    PacketInputs in = PacketInputs::Make(s, 0, 0, 0, 0, 0, {});
    const BuiltPacket p = DonglePackets::BuildWordPacket16(in, bits);
    // 97 bits exceed the 96 a 16-byte packet holds, so the 32-byte packet is used, and byte 0
    // carries the full length 97.
    ASSERT_EQ(p.size, 32);
    EXPECT_EQ(p.bytes[0], 97);
    EXPECT_EQ(p.bytes[4], 0x80);
    EXPECT_EQ(p.bytes[15], 0x01);
    EXPECT_EQ(p.bytes[16], 0x00);

    // 144 bits: the most the program sends; 18 data bytes from byte 4.
    in.settings.wordLength = 144;
    // 144 bits are 18 whole bytes, bytes 4 to 21; byte 22 staying zero shows nothing is written
    // past them.
    const BuiltPacket full = DonglePackets::BuildWordPacket16(in, BitVector(144, 1));
    ASSERT_EQ(full.size, 32);
    for (int i = 4; i < 22; ++i)
        EXPECT_EQ(full.bytes[i], 0xFF) << i;
    EXPECT_EQ(full.bytes[22], 0x00);
}

TEST(DonglePackets, TheLongestWordThatFitsAReadOfSoManyBytes)
{
    // Each built packet is as long as the reply to it, so a read of that size holds the reply.
    const struct
    {
        int bytes;
        std::uint32_t longest;
    } rows[] = {{8, 0}, {15, 0}, {16, 96}, {31, 96}, {32, 224}, {64, 224}};
    // Header and data must fit the read. 96 bits are 12 bytes plus the 4-byte header, making 16;
    // 224 bits are 28 plus 4, making 32. Reads below 16 bytes fit no 16-byte-generation packet and
    // give 0.
    for (const auto& r : rows) {
        EXPECT_EQ(DonglePackets::LongestWordIn(r.bytes), r.longest) << r.bytes;
        if (r.longest == 0)
            continue;
        const PacketInputs in = PacketInputs::Make(Settings(r.longest), 0, 0, 0, 0, 0, {});
        EXPECT_LE(DonglePackets::BuildWordPacket16(in, BitVector(r.longest, 0)).size, r.bytes) << r.bytes;
        // One more bit must need a longer packet, except at MaxBits16, where no longer word is
        // tried.
        if (r.longest < DonglePackets::MaxBits16) {
            const PacketInputs longer = PacketInputs::Make(Settings(r.longest + 1), 0, 0, 0, 0, 0, {});
            EXPECT_GT(DonglePackets::BuildWordPacket16(longer, BitVector(r.longest + 1, 0)).size, r.bytes) << r.bytes;
        }
    }
}

TEST(DonglePackets, WatchdogFrameLeavesWordLength32)
{
    // A length of 255 makes this a watchdog frame. It reports 32 as the word length to keep
    // afterwards, not 255.
    const PacketInputs in = PacketInputs::Make(Settings(255), 0, 0, 0, 0, 0, {});
    const BuiltPacket p = DonglePackets::BuildWordPacket8(in, BitVector(32, 0));
    ASSERT_TRUE(p.ok());
    ASSERT_TRUE(p.wordLengthAfter.has_value());
    EXPECT_EQ(*p.wordLengthAfter, 32u);
}

TEST(DonglePackets, CommandAndReferenceClockPackets)
{
    // Byte 0 is 0x80 and byte 1 the kind, and the value sits big-endian in bytes 4 to 7, so 15 is
    // only 0x0F in byte 7.
    EXPECT_EQ(DonglePackets::BuildCommandPacket(1, 15),
              (std::array<std::uint8_t, 16>{0x80, 0x01, 0, 0, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DonglePackets::BuildCommandPacket(3, 0x81234567),
              (std::array<std::uint8_t, 16>{0x80, 0x03, 0, 0, 0x81, 0x23, 0x45, 0x67, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Byte 2 is 0x40 plus eight times the argument: 2 gives 0x50, and 7 gives 0x40 + 56 = 0x78.
    EXPECT_EQ(DonglePackets::BuildReferenceClockPacket(0)[2], 0x40);
    EXPECT_EQ(DonglePackets::BuildReferenceClockPacket(2)[2], 0x50);
    EXPECT_EQ(DonglePackets::BuildReferenceClockPacket(7)[2], 0x78);
}

// What the dongle answers without an SPI word, as the room in the dongle counts it: a status
// packet for a poll, an echo for an outputs-only frame and the version for its request; nothing
// for the exit frame, the update-mode frame, the watchdog, a command that only sets something,
// or the reference clock. A word's own reply is the turnstile's business, not this.
TEST(DonglePackets, PollsAndEchoedFramesAreToldFromPacketsTheDongleDoesNotAnswer)
{
    // Which reply the dongle gives a packet: Status for IsPoll, Echo for IsEchoed, None for
    // neither.
    enum Answer
    {
        None,
        Status,
        Echo,
    };
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        Answer answer;
    };
    // Every field is filled (output 8, outputs 0xA5, start pulse 7), and 144 ones fill every data
    // bit. So no flag, clock bit or data byte left at zero can make a packet pass for a poll or an
    // echo.
    const auto built = [](int generation, const SpiSettings& s, const SendOptions& options, std::uint8_t port = 0) {
        const PacketInputs in = PacketInputs::Make(s, 1, 0xA5, 7, port, 0, options);
        return Bytes(generation == 8 ? DonglePackets::BuildWordPacket8(in, BitVector(144, 1))
                                     : DonglePackets::BuildWordPacket16(in, BitVector(144, 1)));
    };
    // Every kind gets the value 3, so only the kind byte tells the commands apart.
    const auto command = [](std::uint8_t kind) {
        const auto p = DonglePackets::BuildCommandPacket(kind, 3);
        return std::vector<std::uint8_t>(p.begin(), p.end());
    };
    const auto clock = DonglePackets::BuildReferenceClockPacket(3);
    const std::vector<Case> cases = {
        {"outputs-only, 8 bytes, clock code 3", built(8, Settings(16, 3), SendOptions::OutputsOnly()), Echo},
        {"outputs-only, 16 bytes, port 1", built(16, Settings(16, 3, 0, 2), SendOptions::OutputsOnly(), 1), Echo},
        {"version request", built(8, Settings(16), SendOptions::VersionRequest()), Echo},
        {"a word of 8 bytes, clock code 3", built(8, Settings(40, 3, 1, 2, 0, 1, 1), {}), None},
        {"a word of 16 bytes, port 1", built(16, Settings(96, 3, 1, 2, 0, 1, 1), {}, 1), None},
        {"a word of 32 bytes", built(16, Settings(144), {}), None},
        {"the exit frame, 8 bytes", built(8, Settings(16), SendOptions::ExitFrame()), None},
        {"the exit frame, 16 bytes", built(16, Settings(16), SendOptions::ExitFrame()), None},
        {"update mode, 8 bytes", built(8, Settings(16), SendOptions::UpdateMode()), None},
        {"update mode, 16 bytes", built(16, Settings(16), SendOptions::UpdateMode()), None},
        {"the watchdog", built(8, Settings(255), {}), None},
        {"ADC request", command(1), Status},
        {"input request", command(2), Status},
        {"input status", command(DonglePackets::kInputStatusCommand), Status},
        {"second ADC request", command(10), Status},
        {"a command that sets a PWM", command(3), None},
        {"reference clock", std::vector<std::uint8_t>(clock.begin(), clock.end()), None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-empty vector ensures data() points at real bytes for the checks below.
        ASSERT_FALSE(c.bytes.empty());
        const int count = int(c.bytes.size());
        // Each packet is checked both ways, so a status answer that also looked echoed fails too.
        EXPECT_EQ(DonglePackets::IsPoll(c.bytes.data(), count), c.answer == Status);
        EXPECT_EQ(DonglePackets::IsEchoed(c.bytes.data(), count), c.answer == Echo);
    }
}
