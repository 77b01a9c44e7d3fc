// libFuzzer target: the decoder of what the dongle sends back. The first two bytes choose the
// layout and the application's word code; the rest is the received buffer.
#include "FuzzInput.h"
#include "ReplyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool newProtocol = data[0] & 1;
    const int wordCode = data[1];
    const std::uint8_t* bytes = data + 2;
    const int count = int(std::min<std::size_t>(size - 2, 255));
    ReplyDecoder::Reply reply;
    reply.bits.fill(7);
    ReplyDecoder::decode(bytes, count, newProtocol, wordCode, &reply);
    if (reply.length < 0 || reply.length > ReplyDecoder::kMaxReplyBits)
        fuzz::broken("reply length beyond 144 bits");
    for (std::uint8_t bit : reply.bits)
        if (bit > 1)
            fuzz::broken("a reply bit that is neither 0 nor 1");
    for (int i = reply.length; i < ReplyDecoder::kBitArraySize; ++i)
        if (reply.bits[std::size_t(i)] != 0)
            fuzz::broken("bits set past the reply's length");
    const QString text = ReplyDecoder::hexText(QStringLiteral("Word Rcvd: 0x"), reply.bits.data(), reply.length);
    if (text.size() != 13 + 2 * ((reply.length + 7) / 8))
        fuzz::broken("hex text of the wrong length");
    return 0;
}
