#pragma once

#include "WindowMessage.h"

#include <cstdint>

// The tag a reply carries from the reader to the frame (see OwedWords::Hand): a serial number
// in its low 24 bits, never 0, and above them the length the reply is to be unpacked with (up to
// 255; 0: not known). It carries the length itself because the frame needs it for every reply,
// also for one whose answer was forgotten while the frame fell behind. It travels in the upper
// half of the reply's WM_SPI_DATA wParam.
class AnswerTag
{
public:
    // The tag after `previous` (0: none yet), for a reply of `length` bits. Serial numbers wrap
    // long after any answer kept could still carry the same one; a length over 255 is kept as
    // 255 (no reply is unpacked as more than 144 bits).
    static std::uint32_t Next(std::uint32_t previous, std::uint32_t length);
    static std::uint32_t LengthOf(std::uint32_t tag) { return tag >> kSerialBits; }
    // The tag of a probe's status packet (see OwedWords::SetProbe): nobody asked for it, so
    // nobody is shown it. Next never makes it (its serial number is 0); it is no length.
    static constexpr std::uint32_t Probe() { return 0xFFu << kSerialBits; }

    static_assert(sizeof(WPARAM) >= 8, "the answer tag travels in the upper half of wParam");
    static WPARAM InWParam(std::uint32_t tag) { return WPARAM(tag) << 32; }
    static std::uint32_t OfWParam(WPARAM wParam) { return std::uint32_t(std::uint64_t(wParam) >> 32); }

private:
    static constexpr int kSerialBits = 24;
};
