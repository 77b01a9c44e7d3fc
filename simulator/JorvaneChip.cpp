/*
 * Routes SPI transfers from the simulated dongle to a chain of up to six gate-driver device
 * models, and gives tests per-device looks and set-ups. Exchange splits a daisy-chained transfer
 * into 24-bit frames, one per device, while Transfer sends a single frame to device 1. Every
 * public method takes m_mutex; the private Device lookup relies on its caller already holding it.
 * The fault flags set by SetFaultLines become the two input levels the dongle reads.
 */
#include "JorvaneChip.h"

#include <algorithm>

std::vector<std::uint8_t> JorvaneChip::Exchange(const SimSpiFrame& frame)
{
    const std::uint32_t bits = frame.bitCount;
    const std::size_t bytes = bits / 8;
    // n counts whole 24-bit frames; for example, 48 bits give 6 bytes and n = 2.
    const std::uint32_t n = bits / 24;
    std::vector<std::uint8_t> miso = Silence(frame);
    // These transfers are answered with Silence and touch no device state: partial frames, zero
    // frames, five frames, more than six frames, or a MOSI buffer shorter than the bit count
    // claims.
    if (bits % 24 != 0 || n == 0 || n == 5 || n > kDevices || frame.mosi.size() < bytes)
        return miso;
    std::lock_guard lock(m_mutex);
    // Device k's frame is bits 24(k-1).. of the transfer read as one number, most
    // significant byte first: its three bytes stand (n-k) frames from the start.
    for (std::uint32_t k = 0; k < n; ++k) {
        // With n = 2, device 1 (k = 0) uses bytes 3..5 and device 2 (k = 1) uses bytes 0..2, so
        // each reply goes back into the bytes its frame came from.
        const std::size_t at = std::size_t(n - 1 - k) * 3;
        const std::vector<std::uint8_t> out = BytesOf(m_devices[k].Transfer(std::uint32_t(frame.Number(at, 3))), 3);
        std::copy(out.begin(), out.end(), miso.begin() + std::ptrdiff_t(at));
    }
    return miso;
}

std::optional<std::array<std::uint8_t, 2>> JorvaneChip::InputLevels() const
{
    std::lock_guard lock(m_mutex);
    // Input 0 follows the low side and input 1 the high side; each reads 0 while its fault is set
    // and 1 otherwise.
    return std::array<std::uint8_t, 2>{std::uint8_t(m_lowSideFault ? 0 : 1), std::uint8_t(m_highSideFault ? 0 : 1)};
}

std::uint32_t JorvaneChip::Transfer(std::uint32_t frame)
{
    std::lock_guard lock(m_mutex);
    return m_devices[0].Transfer(frame);
}

const JorvaneDevice* JorvaneChip::Device(int device) const
{
    // Maps 1-based device numbers onto the array. Zero, negative numbers and numbers above 6 give
    // null, which the accessors below turn into 0 or false.
    return (device >= 1 && device <= kDevices) ? &m_devices[std::size_t(device - 1)] : nullptr;
}

std::uint16_t JorvaneChip::Register(int device, int address) const
{
    std::lock_guard lock(m_mutex);
    const JorvaneDevice* d = Device(device);
    return d ? d->Register(address) : 0;
}

void JorvaneChip::SetRegister(int device, int address, std::uint16_t value)
{
    std::lock_guard lock(m_mutex);
    // Device only checks the range here; the write goes through the array element because Device
    // returns a const pointer.
    if (Device(device))
        m_devices[std::size_t(device - 1)].SetRegister(address, value);
}

std::uint8_t JorvaneChip::Page(int device, int address, int page) const
{
    std::lock_guard lock(m_mutex);
    const JorvaneDevice* d = Device(device);
    return d ? d->Page(address, page) : 0;
}

void JorvaneChip::SetAdc(int device, int channel, std::uint16_t value)
{
    std::lock_guard lock(m_mutex);
    if (Device(device))
        m_devices[std::size_t(device - 1)].SetAdc(channel, value);
}

int JorvaneChip::CrcErrors(int device) const
{
    std::lock_guard lock(m_mutex);
    const JorvaneDevice* d = Device(device);
    return d ? d->CrcErrors() : 0;
}

bool JorvaneChip::TestMode(int device) const
{
    std::lock_guard lock(m_mutex);
    const JorvaneDevice* d = Device(device);
    return d && d->TestMode();
}

void JorvaneChip::SetFaultLines(bool highSideFault, bool lowSideFault)
{
    std::lock_guard lock(m_mutex);
    m_highSideFault = highSideFault;
    m_lowSideFault = lowSideFault;
}
