#pragma once

#include <array>

// The dongle's digital outputs as the Kestrow board uses them: each has a button that sets it
// and one that clears it.
class KestrowOutputs
{
public:
    enum Bit { Enable = 0, Reset = 1, PaLs = 2, PbLs = 3, PcLs = 4, PaHsB = 5, PbHsB = 6, PcHsB = 7 };
    static constexpr int kOutputs = 8;

    struct Output
    {
        int bit;
        const char* caption;
        int setId;
        const char* setText;
        int clearId;
        const char* clearText;
    };
    // In bit order.
    static const std::array<Output, kOutputs>& Table();
};
