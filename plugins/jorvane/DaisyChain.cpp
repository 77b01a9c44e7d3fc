/*
 * Builds each device's frame word for a chain of a valid length, and picks out the data of each
 * reading device from the chained reply. Both Words and SplitReply return nothing for a length
 * that ValidLength rejects.
 */
#include "DaisyChain.h"

#include "Gate24Frame.h"

namespace jorvane {

bool DaisyChain::ValidLength(int length) { return length == 2 || length == 3 || length == 4 || length == 6; }

bool DaisyChain::Carries(int length, const FirmwareVersion& firmware)
{
    // Firmware with major 5 or later carries any length. Older firmware needs 24 * length <= 40,
    // but even 2 devices need 48 bits, so for those versions Carries is false at every valid
    // length.
    return firmware.major >= 5 || Bits(length) <= kMaxBits8ByteDongle;
}

std::uint32_t DaisyChain::FrameWord(const Device& device)
{
    // The address keeps only bits 22..18. The ten cells move to bits 17..8, so cells 0x3 give
    // 0x300.
    const std::uint32_t address = device.address & 0x7C0000;
    const std::uint32_t cells = (device.cells & 0x3FF) << 8;
    if (device.write)
        return gate24::kWriteFlag | address | cells;
    // When a read has readData, bits 17..8 of that value replace the cells. For example, 0x200
    // from ReadDataOf selects AMUX channel 2.
    return address | (device.readData ? (*device.readData & 0x3FF00) : cells);
}

std::vector<std::uint32_t> DaisyChain::Words(const Devices& devices, int length)
{
    std::vector<std::uint32_t> words;
    if (!ValidLength(length))
        return words;
    for (int k = 0; k < length; ++k)
        words.push_back(FrameWord(devices[std::size_t(k)]));
    return words;
}

DaisyChain::Split DaisyChain::SplitReply(const BitVector& reply, int length, const std::array<bool, kMaxDevices>& reads)
{
    Split split;
    if (!ValidLength(length))
        return split;
    // Device k's data is taken from frame k of the reply. Devices that write, and devices past
    // length, stay empty.
    for (int k = 0; k < length; ++k)
        if (reads[std::size_t(k)])
            split[std::size_t(k)] = gate24::DataOf(gate24::FrameAt(reply, k));
    return split;
}

} // namespace jorvane
