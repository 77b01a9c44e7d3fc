/*
 * Turns one WM_SPI_DATA message into an Action: Classify decides per variant between reply and
 * status packet, Status picks the ADC or input command from byte 1, and the helpers fill in the
 * Action.
 */
#include "SmallReplyDispatch.h"

namespace {
using Action = SmallReplyDispatch::Action;
using Kind = Action::Kind;

Action reply(WPARAM wParam)
{
    Action a;
    // The bit count is the low byte of wParam; zero leaves kind Nothing, so an empty message
    // completes no read.
    a.count = wParam & 0xFF;
    if (a.count > 0)
        a.kind = Kind::Reply;
    return a;
}

Action adc(const std::uint8_t* b, float k)
{
    Action a;
    a.kind = Kind::Adc;
    // Bytes 4 and 5 carry the reading, most significant first.
    a.adc = SmallReplyDispatch::AdcValue(b[4], b[5], k);
    return a;
}

Action input(const std::uint8_t* b)
{
    Action a;
    a.kind = Kind::Input;
    a.input = b[4] != 0;
    return a;
}
} // namespace

float SmallReplyDispatch::AdcValue(std::uint8_t high, std::uint8_t low, float k)
{
    // Example: high 0xFF, low 0xFF gives 65535, which scales to 3.3 * k, about 6600 with Rendle's
    // 2000.
    const float count = float((unsigned(high) << 8) | low);
    return count / 65535.0f * 3.3f * k;
}

SmallReplyDispatch::Action SmallReplyDispatch::Status(Variant variant, const std::uint8_t* b)
{
    if (!b || !(b[0] & 0x80))
        return {};
    // Each board reports its readings under command numbers of its own.
    const int adcCommand = variant == Variant::Orrick ? 10 : 1;
    const int inputCommand = variant == Variant::Orrick ? 5 : 2;
    const float scale = variant == Variant::Rendle ? kRendleAdcScale
                        : variant == Variant::Kestrow ? kKestrowAdcScale
                                                      : kOrrickAdcScale;
    if (b[1] == adcCommand)
        return adc(b, scale);
    if (b[1] == inputCommand)
        return input(b);
    return {};
}

SmallReplyDispatch::Action SmallReplyDispatch::Classify(Variant variant, WPARAM wParam, const std::uint8_t* b)
{
    if (!b)
        return {};
    switch (variant) {
    case Variant::Rendle:
        // Anything flagged is a status packet or the record, whatever wParam says.
        return (b[0] & 0x80) ? Status(variant, b) : reply(wParam);
    case Variant::Kestrow:
        // Kestrow tells them apart by wParam alone: below 0x10000 a reply, otherwise a status
        // packet.
        return wParam < 0x10000 ? reply(wParam) : Status(variant, b);
    // Orrick gets Nothing here.
    case Variant::Orrick:
        break;
    }
    return {};
}
