#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The fixed start-up of the Kestrow board: outputs, pauses and SPI words in a set order.
class KestrowInitScript
{
public:
    struct Step
    {
        enum class Kind { Output, Sleep, Spi, ModeWord };
        Kind kind;
        int value;          // output bit, milliseconds or SPI word
        bool level = false; // Output
    };
    // The mode word depends on the chosen desaturation mode.
    static constexpr std::uint8_t kNoDesatModeWord = 0x48;
    static constexpr std::uint8_t kDesatFullOnModeWord = 0x4A;

    static const std::vector<Step>& Steps();

    struct Actions
    {
        std::function<void(int bit, bool level)> output;
        std::function<void(int ms)> sleep;
        std::function<void(std::uint8_t word)> spi;
    };
    static void Run(const Actions& actions, bool noDesatMode);
};
