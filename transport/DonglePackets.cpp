/*
 * Lays out the bytes of host-to-dongle packets from a PacketInputs snapshot. Make folds per-send
 * options over the writer's settings, then a generation's builder packs length, type and polarity,
 * clock, outputs and data bits, and flags whether a notice is due. A failed build is a size-0
 * BuiltPacket carrying the error. The Is* tests classify finished packets by their header bytes to
 * tell which reply the dongle gives.
 */
#include "DonglePackets.h"

SendOptions SendOptions::VersionRequest()
{
    SendOptions options;
    options.wordLength = 9;
    return options;
}

SendOptions SendOptions::ExitFrame()
{
    SendOptions options;
    options.wordLength = 14;
    return options;
}

SendOptions SendOptions::UpdateMode()
{
    SendOptions options;
    options.spiType = 7;
    return options;
}

SendOptions SendOptions::OutputsOnly()
{
    SendOptions options;
    options.outputsOnly = true;
    return options;
}

PacketInputs PacketInputs::Make(const SpiSettings& settings, std::uint8_t output8, std::uint8_t outputs,
                                std::uint8_t startPulseWidth, std::uint8_t spiPort, std::uint32_t dataWord,
                                const SendOptions& options)
{
    PacketInputs in;
    in.settings = settings;
    // Only options that are set override the writer's values; ExitFrame, for example, changes the
    // length but keeps the SPI type.
    if (options.wordLength)
        in.settings.wordLength = *options.wordLength;
    if (options.spiType)
        in.settings.spiType = *options.spiType;
    in.outputsOnly = options.outputsOnly;
    in.output8 = output8;
    in.outputs = outputs;
    in.startPulseWidth = startPulseWidth;
    in.spiPort = spiPort;
    in.dataWord = dataWord;
    return in;
}

namespace DonglePackets {
namespace {

std::uint8_t TypeAndPolarity(const SpiSettings& s)
{
    // Bits 0..2 hold the type, and types above 7 become 0. Bits 3, 4 and 5 are set for a CS, DI or
    // DO polarity of 0, so type 2 with all polarities 0 gives 0x3A.
    std::uint8_t value = s.spiType <= 7 ? std::uint8_t(s.spiType) : 0;
    if (s.csPolarity == 0)
        value |= 0x08;
    if (s.diPolarity == 0)
        value |= 0x10;
    if (s.doPolarity == 0)
        value |= 0x20;
    return value;
}

// Clock code -> clock index of the 16-byte generation (0 = 12 MHz ... 6 = 62.5 kHz).
std::uint8_t ClockIndex16(std::uint32_t clockCode)
{
    static constexpr std::uint8_t map[] = {2, 4, 5, 6, 0, 1, 3};
    // Code 0 gives index 2 and code 4 gives 0; codes from 7 up fall back to 0.
    return clockCode < 7 ? map[clockCode] : 0;
}

bool NoticeDue(const PacketInputs& in)
{
    // Length 9 (version request) and SPI type 7 (update mode) are host frames and raise no notice.
    return !in.outputsOnly && in.settings.wordLength != 9 && in.settings.spiType != 7;
}

BuiltPacket Failed(PacketError error)
{
    BuiltPacket packet;
    packet.error = error;
    return packet;
}

} // namespace

void PackBits(const BitVector& bits, std::uint32_t length, bool lsbFirst, std::uint8_t* out)
{
    const std::uint32_t byteCount = length / 8;
    std::uint32_t taken = 0;
    for (std::uint32_t b = 0; b < byteCount; ++b) {
        std::uint8_t value = 0;
        for (int bit = 7; bit >= 0; --bit, ++taken) {
            // At length 16, MSB first puts elements 15..8 into byte 0's bits 7..0, and LSB first
            // puts elements 0..7 there. Leftover bits below a full byte are not packed.
            const std::uint32_t element = lsbFirst ? taken : length - 1 - taken;
            if (bits[element])
                value |= std::uint8_t(1u << bit);
        }
        out[b] = value;
    }
}

BuiltPacket BuildWordPacket8(const PacketInputs& in, const BitVector& bits)
{
    const std::uint32_t length = in.settings.wordLength;
    BuiltPacket packet;
    if (length > 240) {
        // Watchdog frames: start/stop (255) and skip (254); their data are the vector's first
        // 16 elements, element i in bit i.
        if (bits.size() < 16)
            return Failed(PacketError::VectorTooShort);
        // Byte 1 is 0x16 for code 255, 0x26 for 254 and 0 for 241..253. Byte 0 stays 0.
        packet.bytes[1] = length == 255 ? 0x16 : length == 254 ? 0x26 : 0x00;
        for (int i = 0; i < 8; ++i) {
            if (bits[i])
                packet.bytes[3] |= std::uint8_t(1u << i);
            if (bits[8 + i])
                packet.bytes[4] |= std::uint8_t(1u << i);
        }
        packet.size = 8;
        packet.wordLengthAfter = 32;
        return packet;
    }
    if (bits.size() < length)
        return Failed(PacketError::VectorTooShort);
    // Five data bytes are all the packet holds; longer words would overrun it. An outputs-only
    // frame carries no data, but from 64 bits on its length would run into output 8's bit.
    if (in.outputsOnly ? length > 63 : length > MaxBits8)
        return Failed(PacketError::WordTooLong);

    // Byte 0 is added up from the length, 0x40 for outputs-only and output 8 in bit 7. For
    // example, length 40 with output 8 set gives 0xA8.
    packet.bytes[0] = std::uint8_t((length & 0x7F) + (in.outputsOnly ? 0x40 : 0) + ((in.output8 & 1) << 7));
    packet.bytes[1] = TypeAndPolarity(in.settings);
    // Only clock codes 0..3 fit byte 1's top two bits; higher codes leave them 0.
    if (in.settings.clockCode <= 3)
        packet.bytes[1] |= std::uint8_t(in.settings.clockCode << 6);
    packet.bytes[2] = in.outputs;
    if (in.outputsOnly)
        packet.bytes[3] = in.startPulseWidth;
    else
        PackBits(bits, length, in.settings.lsbFirst != 0, &packet.bytes[3]);
    packet.size = 8;
    packet.notify = NoticeDue(in);
    packet.noticeLength = length;
    return packet;
}

BuiltPacket BuildWordPacket16(const PacketInputs& in, const BitVector& bits)
{
    const std::uint32_t length = in.settings.wordLength;
    if (bits.size() < length)
        return Failed(PacketError::VectorTooShort);
    if (length > MaxBits16 && !in.outputsOnly)
        return Failed(PacketError::WordTooLong);

    BuiltPacket packet;
    // A packet is 16 bytes up to 96 bits and 32 above; 224 bits fill bytes 4..31 exactly.
    packet.size = WordPacketSize16(length);
    packet.bytes[0] = std::uint8_t(length);
    packet.bytes[1] = TypeAndPolarity(in.settings);
    if (in.outputsOnly)
        packet.bytes[1] |= 0x40;
    if (in.spiPort == 1)
        packet.bytes[1] |= 0x80;
    packet.bytes[2] = std::uint8_t(ClockIndex16(in.settings.clockCode) | ((in.output8 & 1) << 7));
    packet.bytes[3] = in.outputs;
    packet.bytes[12] = std::uint8_t(in.dataWord >> 24);
    packet.bytes[13] = std::uint8_t(in.dataWord >> 16);
    packet.bytes[14] = std::uint8_t(in.dataWord >> 8);
    packet.bytes[15] = std::uint8_t(in.dataWord);
    if (in.outputsOnly)
        packet.bytes[4] = in.startPulseWidth;
    else
        PackBits(bits, length, in.settings.lsbFirst != 0, &packet.bytes[4]);
    packet.notify = NoticeDue(in);
    packet.noticeLength = length;
    return packet;
}

std::array<std::uint8_t, 16> BuildCommandPacket(std::uint8_t kind, std::uint32_t value)
{
    std::array<std::uint8_t, 16> packet{};
    // The 0x80 in byte 0 is what IsPoll and IsEchoed use to tell a command from a word packet.
    packet[0] = 0x80;
    packet[1] = kind;
    packet[4] = std::uint8_t(value >> 24);
    packet[5] = std::uint8_t(value >> 16);
    packet[6] = std::uint8_t(value >> 8);
    packet[7] = std::uint8_t(value);
    return packet;
}

bool IsPoll(const std::uint8_t* bytes, int count)
{
    if (!bytes || count != 16 || bytes[0] != 0x80)
        return false;
    switch (bytes[1]) {
    case 1:
    case 2:
    case kInputStatusCommand:
    case 10:
        return true;
    default:
        return false;
    }
}

bool IsVersionRequest(const std::uint8_t* bytes, int count)
{
    // The 0x7F mask keeps bit 6, so an outputs-only frame of length 9 (0x49) is not a version
    // request.
    return bytes && count == 8 && (bytes[0] & 0x7F) == 9 && (bytes[1] & 7) != 7;
}

bool IsEchoed(const std::uint8_t* bytes, int count)
{
    if (!bytes)
        return false;
    if (count == 8) {
        // The watchdog frame has length 0; the update-mode frame SPI type 7.
        const std::uint8_t length = bytes[0] & 0x7F;
        return (bytes[1] & 7) != 7 && ((length & 0x40) != 0 || length == 9);
    }
    if (count != 16 && count != 32)
        return false;
    // In 16- and 32-byte packets the outputs-only flag is bit 6 of byte 1. Commands and the
    // reference-clock packet (byte 0 zero, bit 6 of byte 2 set) are ruled out before that test.
    const bool command = count == 16 && bytes[0] == 0x80;
    const bool referenceClock = bytes[0] == 0 && (bytes[2] & 0x40);
    return !command && !referenceClock && (bytes[1] & 7) != 7 && (bytes[1] & 0x40) != 0;
}

std::array<std::uint8_t, 16> BuildReferenceClockPacket(std::uint8_t code)
{
    std::array<std::uint8_t, 16> packet{};
    // The code sits in bits 3..5 above the 0x40 marker, so code 3 gives 0x58.
    packet[2] = std::uint8_t(0x40 + (code & 7) * 8);
    return packet;
}

} // namespace DonglePackets
