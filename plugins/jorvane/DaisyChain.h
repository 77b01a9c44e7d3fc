#pragma once

#include "FirmwareVersion.h"
#include "PluginInterface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace jorvane {

// A daisy chain of gate drivers, without widgets: which frame each device gets, and what each
// device that reads finds in the chained reply. Device 1's frame fills bit-vector entries
// 0..23, device k's entries 24(k-1)..24k-1; its reply comes back in the same place.
class DaisyChain
{
public:
    static constexpr int kMaxDevices = 6;
    // Largest word the 8-byte packet generation of the dongle (firmware below 5) carries.
    static constexpr int kMaxBits8ByteDongle = 40;

    struct Device
    {
        std::uint32_t address = 0;             // register word: address << 18
        std::uint32_t cells = 0;               // the row's ten cells, cell k = data bit k
        bool write = false;                    // Write, else Read
        std::optional<std::uint32_t> readData; // what a read carries instead of the cells
    };
    using Devices = std::array<Device, kMaxDevices>;
    using Split = std::array<std::optional<std::uint32_t>, kMaxDevices>;

    // 2, 3, 4 or 6 devices.
    static bool ValidLength(int length);
    static int Bits(int length) { return 24 * length; }
    // Whether a dongle of this firmware can carry the chain in one word packet.
    static bool Carries(int length, const FirmwareVersion& firmware);

    // A device's frame without CRC: the write word 0x800000 | address | cells << 8, or the
    // read word address | read data (the cells << 8 unless the register says otherwise).
    static std::uint32_t FrameWord(const Device& device);
    // The frames of the first `length` devices, device 1 first; empty for another length.
    static std::vector<std::uint32_t> Words(const Devices& devices, int length);
    // The ten data bits each device set to Read finds in `reply`, for the devices the chain
    // reaches (none for devices beyond it and for those that write).
    static Split SplitReply(const BitVector& reply, int length, const std::array<bool, kMaxDevices>& reads);
};

} // namespace jorvane
