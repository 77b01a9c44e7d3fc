#pragma once

#include "WindowMessage.h"

#include <cstddef>
#include <cstdint>

// What a small plug-in's view makes of one WM_SPI_DATA message, without any widget. Each
// build tells replies, status packets and the firmware record apart its own way. (Orrick's
// views sit on the 24-bit base, which handles its replies and the firmware record; only its
// status packets are read here.)
class SmallReplyDispatch
{
public:
    enum class Variant { Rendle, Kestrow, Orrick };

    struct Action
    {
        enum class Kind { Nothing, Reply, Adc, Input };
        Kind kind = Kind::Nothing;
        std::size_t count = 0; // Reply: bits carried (low byte of wParam, never 0)
        float adc = 0;         // Adc: the scaled reading
        bool input = false;    // Input: the level reported
    };

    // ADC scale factor of each build.
    static constexpr float kRendleAdcScale = 2000.0f;
    static constexpr float kKestrowAdcScale = 2300.0f;
    static constexpr float kOrrickAdcScale = 1904.0f;

    // Rendle and Kestrow: `bytes` as the host hands them: one byte per bit for a reply, the
    // raw packet for a status packet, the five-byte firmware record after a view switch. A
    // message of count 0 never counts as a reply, so it cannot complete a read.
    static Action Classify(Variant variant, WPARAM wParam, const std::uint8_t* bytes);
    // A dongle status packet (byte 0 bit 7 set, byte 1 = command): the ADC reading or input
    // level it carries for this build, or nothing.
    static Action Status(Variant variant, const std::uint8_t* packet);

    // The 16-bit count (most significant byte first) scaled in single precision, in this
    // order: to float, / 65535, * 3.3, * k.
    static float AdcValue(std::uint8_t high, std::uint8_t low, float k);
};
