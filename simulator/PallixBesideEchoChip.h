#pragma once

#include "MicrocodeChip.h"
#include "SimChipModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The Pallix chip behind the pins, and beside it on the bus a chip that echoes the words of
// other senders (32-bit words starting 0x46: a register sequence's, a continuous send's), so
// that they do not end the download's RAM stream in the Pallix chip. For a download tried beside
// other senders.
class PallixBesideEchoChip : public SimChipModel
{
public:
    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override
    {
        if (frame.Is(32) && frame.mosi[0] == 0x46)
            return frame.mosi;
        return chip->Exchange(frame);
    }
    // The download's frames that reached the Pallix chip so far.
    std::size_t Frames() const { return chip->Log().size(); }

    std::shared_ptr<MicrocodeChip> chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
};
