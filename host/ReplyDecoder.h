#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Decodes what the dongle sends back, without any widget: which kind of buffer it is, the
// reply bits (one byte per bit, element i = bit i of the word) and the status-bar text.
class ReplyDecoder
{
public:
    // The bit array is larger than any reply (144 bits) so that a view copying up to 255
    // elements never reads past it.
    static constexpr int kBitArraySize = 256;
    static constexpr int kMaxReplyBits = 144;

    enum class Kind {
        Empty,       // nothing was received
        Version,     // firmware-version reply (byte 0 = 0xFA)
        Ignored,     // echo of the version request (byte 0 = 9)
        Status,      // dongle status packet (new generation, short words, byte 0 bit 7)
        OutputsOnly, // reply to an outputs-only frame
        SpiReply,
    };

    struct Reply
    {
        Kind kind = Kind::Empty;
        int length = 0;             // bits of the reply: the word code clamped to 144
        bool complete = false;      // every data byte the length needs was received
        std::uint8_t byte0 = 0;
        std::uint8_t byte1 = 0;
        std::uint8_t major = 0, minor = 0, patch = 0; // version replies
        std::array<std::uint8_t, kBitArraySize> bits{};
    };

    // `wordCode` is the application's current word code; `newProtocol` selects the layout
    // (data from byte 4 and flags in byte 1, else data from byte 3 and flags in byte 0). Only
    // the `count` received bytes are read; missing ones count as 0.
    static void decode(const std::uint8_t* bytes, int count, bool newProtocol, int wordCode, Reply* reply);

    // Which kind of buffer `bytes` is, as decode tells it (any thread).
    static Kind KindOf(const std::uint8_t* bytes, int count, bool newProtocol, int wordCode);

    // The word length the dongle echoes in the first byte of an SPI reply (the low six bits in
    // the 8-byte generation, whose words are at most 40 bits); 0 when nothing was received.
    static int EchoedLength(const std::uint8_t* bytes, int count, bool newProtocol);

    // "%02X" per group of eight bits from bit n-1 down; when n is not a multiple of 8 the
    // last group holds the remaining low bits. Appended to `out`.
    static void appendHex(QString& out, const std::uint8_t* bits, int n);
    static QString hexText(const QString& prefix, const std::uint8_t* bits, int n);
};
