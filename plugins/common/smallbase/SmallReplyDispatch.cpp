#include "SmallReplyDispatch.h"

namespace {
using Action = SmallReplyDispatch::Action;
using Kind = Action::Kind;

Action reply(WPARAM wParam)
{
    Action a;
    a.count = wParam & 0xFF;
    if (a.count > 0)
        a.kind = Kind::Reply;
    return a;
}

Action adc(const std::uint8_t* b, float k)
{
    Action a;
    a.kind = Kind::Adc;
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
    const float count = float((unsigned(high) << 8) | low);
    return count / 65535.0f * 3.3f * k;
}

SmallReplyDispatch::Action SmallReplyDispatch::Classify(Variant variant, WPARAM wParam, const std::uint8_t* b)
{
    if (!b)
        return {};
    const bool flagged = (b[0] & 0x80) != 0;
    switch (variant) {
    case Variant::Rendle:
        if (!flagged)
            return reply(wParam);
        if (b[1] == 1)
            return adc(b, kRendleAdcScale);
        if (b[1] == 2)
            return input(b);
        return {};
    case Variant::Kestrow:
        if (wParam < 0x10000)
            return reply(wParam);
        if (flagged && b[1] == 1)
            return adc(b, kKestrowAdcScale);
        if (flagged && b[1] == 2)
            return input(b);
        return {};
    case Variant::Orrick:
        if (b[1] == 0xFA) {
            Action a;
            a.kind = Kind::Firmware;
            a.major = b[2];
            a.minor = b[3];
            a.patch = b[4];
            return a;
        }
        if (!flagged)
            return reply(wParam);
        if (b[1] == 5)
            return input(b);
        if (b[1] == 10)
            return adc(b, kOrrickAdcScale);
        return {};
    }
    return {};
}
