/*
 * Turns a received dongle buffer into a Reply: the header bytes, the word's bits unpacked most
 * significant first, and a kind chosen by KindOf. appendHex and hexText print bit arrays back as
 * hex. Reads stay within count, so short buffers give zeros and an incomplete flag.
 */
#include "ReplyDecoder.h"

#include <algorithm>

void ReplyDecoder::decode(const std::uint8_t* bytes, int count, bool newProtocol, int wordCode, Reply* reply)
{
    Reply& r = *reply;
    // Every field is reset first, so a Reply reused from an earlier decode carries nothing over.
    r.bits.fill(0);
    r.length = std::clamp(wordCode, 0, kMaxReplyBits);
    r.major = r.minor = r.patch = 0;
    r.complete = false;
    if (!bytes || count <= 0) {
        r.kind = Kind::Empty;
        r.byte0 = r.byte1 = 0;
        return;
    }
    auto at = [&](int i) -> std::uint8_t { return i < count ? bytes[i] : 0; };
    r.byte0 = at(0);
    r.byte1 = at(1);

    const int dataStart = newProtocol ? 4 : 3;
    // The first data byte carries the word's most significant eight bits; only whole bytes
    // that were actually received are unpacked.
    const int wholeBytes = r.length / 8;
    // Example: with the new protocol and word code 24, there are three whole bytes from byte 4,
    // complete when count is at least 7.
    r.complete = dataStart + wholeBytes <= count;
    for (int b = 0; b < wholeBytes && dataStart + b < count; ++b) {
        const std::uint8_t value = bytes[dataStart + b];
        // Example: for length 16, the first data byte fills bits 15..8 and the second bits 7..0.
        // For length 12, one byte fills bits 11..4 and bits 3..0 stay 0.
        const int top = r.length - 1 - 8 * b;
        for (int k = 0; k < 8; ++k)
            r.bits[std::size_t(top - k)] = (value >> (7 - k)) & 1;
    }

    r.kind = KindOf(bytes, count, newProtocol, wordCode);
    if (r.kind == Kind::Version) {
        r.major = at(1);
        r.minor = at(2);
        r.patch = at(3);
    }
}

ReplyDecoder::Kind ReplyDecoder::KindOf(const std::uint8_t* bytes, int count, bool newProtocol, int wordCode)
{
    if (!bytes || count <= 0)
        return Kind::Empty;
    const std::uint8_t byte0 = bytes[0];
    const std::uint8_t byte1 = count > 1 ? bytes[1] : 0;
    // The tests run in order, so a version or ignored first byte wins over the status and flag
    // bits.
    const std::uint8_t flags = newProtocol ? byte1 : byte0;
    if (byte0 == 0xFA)
        return Kind::Version;
    if (byte0 == 9)
        return Kind::Ignored;
    if (newProtocol && std::clamp(wordCode, 0, kMaxReplyBits) <= 96 && (byte0 & 0x80))
        return Kind::Status;
    if (flags & 0x40)
        return Kind::OutputsOnly;
    return Kind::SpiReply;
}

int ReplyDecoder::EchoedLength(const std::uint8_t* bytes, int count, bool newProtocol)
{
    if (!bytes || count <= 0)
        return 0;
    return newProtocol ? bytes[0] : (bytes[0] & 0x3F);
}

void ReplyDecoder::appendHex(QString& out, const std::uint8_t* bits, int n)
{
    static const char digits[] = "0123456789ABCDEF";
    auto put = [&](unsigned value) {
        out += QLatin1Char(digits[(value >> 4) & 0xF]);
        out += QLatin1Char(digits[value & 0xF]);
    };
    int i = n;
    for (; i >= 8; i -= 8) {
        unsigned value = 0;
        for (int k = 1; k <= 8; ++k)
            value = (value << 1) | (bits[i - k] ? 1u : 0u);
        put(value);
    }
    // Example: n = 12 prints bits 11..4 as one pair, then bits 3..0 as a second pair with a
    // leading 0.
    if (i > 0) {
        unsigned value = 0;
        for (int k = 1; k <= i; ++k)
            value = (value << 1) | (bits[i - k] ? 1u : 0u);
        put(value);
    }
}

QString ReplyDecoder::hexText(const QString& prefix, const std::uint8_t* bits, int n)
{
    QString out;
    out.reserve(prefix.size() + 2 * ((n + 7) / 8));
    out += prefix;
    appendHex(out, bits, n);
    return out;
}
