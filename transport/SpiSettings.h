#pragma once

#include <cstdint>

// The SPI settings carried by every word packet. Held by the application object, stored in
// the ".spi" document and edited by the configuration sheet.
struct SpiSettings
{
    std::uint32_t spiType = 0;    // 0..7: clock idle level and data edges; 7 marks the update-mode frame
    std::uint32_t clockCode = 0;  // 0 = 4 MHz, 1 = 1 MHz, 2 = 500 kHz, 3 = 62.5 kHz, 4 = 12 MHz, 5 = 6 MHz, 6 = 2 MHz
    std::uint32_t csPolarity = 1; // 0 = chip select high when asserted, 1 = low when asserted
    std::uint32_t diPolarity = 0; // 0 = data in high means 1
    std::uint32_t doPolarity = 0; // 0 = data out high means 1
    std::uint32_t wordLength = 8; // bits of the next frame (a code above 240 is stored here too)
    std::uint8_t lsbFirst = 0;    // 0 = most significant bit first

    bool operator==(const SpiSettings&) const = default;
};
