#pragma once

#include "PluginInterface.h"
#include "SpiSettings.h"
#include "WireLedger.h"

#include <array>
#include <cstdint>
#include <optional>

// The packets the host writes to the dongle's OUT endpoint, built by pure functions (no I/O,
// no shared state) so that every byte can be checked from a table. CDongleWriter wraps them
// with its lock, the word-sent notice and the write.

// How one send differs from an ordinary word. The host's own frames are options of the one
// call that sends them; they never change the writer's shared settings, so a word sent at
// the same moment by another thread keeps its own length and type.
struct SendOptions
{
    bool outputsOnly = false;                      // only output levels and the start-pulse width
    std::optional<std::uint32_t> wordLength;       // length for this packet only (9 version request, 14 exit)
    std::optional<std::uint32_t> spiType;          // SPI type for this packet only (7 update mode)
    // Stored as the settings' word length (a lasting change) just before this packet is built,
    // under the same lock: SendSpiWord's "word length = code" without a window for other senders.
    std::optional<std::uint32_t> storeWordLength;
    // Sent by the host itself (the generic view, the batch runner), not by the view shown: its
    // reply is no read of a device view.
    bool hostWord = false;
    // The sender waiting for this word's reply (see WireLedger): bound to the word's number on
    // the wire before the word is written.
    WireLedger::Claim claim;

    // 16 zero bits with length 9; always sent as an 8-byte packet.
    static SendOptions VersionRequest();
    // 16 zero bits with length 14, sent when the program ends.
    static SendOptions ExitFrame();
    // Current-length zero bits with SPI type 7: the dongle enters firmware-update mode.
    static SendOptions UpdateMode();
    // Current-length zero bits with the outputs-only flag.
    static SendOptions OutputsOnly();
};

// Everything a packet is built from, taken in one piece under the writer's lock.
struct PacketInputs
{
    SpiSettings settings;
    bool outputsOnly = false;
    std::uint8_t output8 = 0;         // bit 0 = digital output 8
    std::uint8_t outputs = 0;         // bits 0..7 = digital outputs 0..7
    std::uint8_t startPulseWidth = 0;
    std::uint8_t spiPort = 0;         // 1 = SPI port 1
    std::uint32_t dataWord = 0;

    // The inputs of one send: `options` applied over the writer's state.
    static PacketInputs Make(const SpiSettings& settings, std::uint8_t output8, std::uint8_t outputs,
                             std::uint8_t startPulseWidth, std::uint8_t spiPort, std::uint32_t dataWord,
                             const SendOptions& options);
};

enum class PacketError {
    None,
    VectorTooShort,   // the bit vector holds fewer elements than the word length
    WordTooLong,      // more bits than the packet can carry (over 40 in 8 bytes, over 224 in 32;
                      // an 8-byte outputs-only frame up to 63)
};

struct BuiltPacket
{
    std::array<std::uint8_t, 32> bytes{};
    int size = 0;                    // 8, 16 or 32; 0 when the build failed
    PacketError error = PacketError::None;
    // The main window is told of this word (not for outputs-only, length 9, SPI type 7 or
    // watchdog frames).
    bool notify = false;
    std::uint32_t noticeLength = 0;  // wParam of the notice: the word length
    // A watchdog frame (codes 254/255) leaves the word length at 32.
    std::optional<std::uint32_t> wordLengthAfter;

    bool ok() const { return size > 0; }
};

namespace DonglePackets {

// Maximum word lengths of the two generations.
constexpr std::uint32_t MaxBits8 = 40;
constexpr std::uint32_t MaxBits16 = 224;
// The longest word a 16-byte packet of the newer generation carries; longer ones take 32 bytes.
constexpr std::uint32_t ShortPacketBits16 = 96;

// Bytes of the newer generation's packet for a word of `length` bits; its reply is as long.
constexpr int WordPacketSize16(std::uint32_t length)
{
    return length > ShortPacketBits16 ? 32 : 16;
}
// The longest word whose packet, and so its reply, fits in `bytes` (0 when none does).
constexpr std::uint32_t LongestWordIn(int bytes)
{
    return bytes >= WordPacketSize16(MaxBits16) ? MaxBits16 : bytes >= WordPacketSize16(0) ? ShortPacketBits16 : 0;
}

// Packs floor(length/8) data bytes from `bits` into `out`: MSB first takes element length-1
// first, LSB first takes element 0 first; the first element taken of a byte becomes its bit 7.
void PackBits(const BitVector& bits, std::uint32_t length, bool lsbFirst, std::uint8_t* out);

// The 8-byte word packet (firmware 1 to 4, and the version request), incl. watchdog frames.
BuiltPacket BuildWordPacket8(const PacketInputs& in, const BitVector& bits);
// The 16-byte (32 above 96 bits) word packet of firmware 5 and up.
BuiltPacket BuildWordPacket16(const PacketInputs& in, const BitVector& bits);
// 80 kind 00 00 v31..24 v23..16 v15..8 v7..0 00 x 8 (firmware 5 and up).
std::array<std::uint8_t, 16> BuildCommandPacket(std::uint8_t kind, std::uint32_t value);
// 16 bytes of zeros except byte 2 = 0x40 + code x 8 (code 0..7).
std::array<std::uint8_t, 16> BuildReferenceClockPacket(std::uint8_t code);
// Whether the packet is a poll: a command the dongle answers with a status packet (an ADC
// reading, 1 and 10; the digital inputs, 2 and 5). No word packet of 16 bytes starts with 0x80.
bool IsPoll(const std::uint8_t* bytes, int count);
// Whether the packet is an echoed frame: one the dongle answers with an echo of its head or with
// its version, and no SPI word. An outputs-only frame (8- or 16-byte) and the version request (an
// 8-byte packet of length 9).
bool IsEchoed(const std::uint8_t* bytes, int count);
// Whether the packet is the version request (answered with the version, by every firmware).
bool IsVersionRequest(const std::uint8_t* bytes, int count);
// The poll that asks for the digital inputs.
constexpr std::uint8_t kInputStatusCommand = 5;

} // namespace DonglePackets
