/*
 * Models the pre-driver's SPI state machine over a 1024-word register array, one code RAM per
 * channel and a data RAM, all guarded by m_mutex. Transfer logs each 16- or 32-bit frame and
 * dispatches it. Transfer32 performs one complete access and cancels any burst. Transfer16 either
 * consumes the next word of the current burst or decodes a new command that sets m_burst,
 * m_address, m_left and m_ram. The selection register is read only when a command opens a burst,
 * so changing it mid-burst does not move that burst.
 */
#include "MicrocodeChip.h"

namespace {
struct Command
{
    bool read;
    int address;
    int count;
};

Command decode(std::uint16_t word)
{
    // For example, 0x8023 decodes to a read of address 1 with count 3. Addresses span 0..0x3FF, so
    // they always fit the register array.
    return {(word & 0x8000) != 0, (word >> 5) & 0x3FF, word & 0x1F};
}
} // namespace

MicrocodeChip::MicrocodeChip(Variant variant)
    : m_variant(variant), m_codeRams(std::size_t(variant.codeRams), std::vector<std::uint16_t>(kCodeRamWords, 0)),
      m_dataRam(std::size_t(variant.dataRamWords), 0)
{
}

std::vector<std::uint8_t> MicrocodeChip::Exchange(const SimSpiFrame& frame)
{
    // Frames of other lengths are answered with Silence; they change no state and are not logged.
    if (!frame.Is(16) && !frame.Is(32))
        return Silence(frame);
    const std::size_t bytes = frame.bitCount / 8;
    std::vector<std::uint8_t> reply = BytesOf(Transfer(std::uint32_t(frame.Number(0, bytes)), int(frame.bitCount)), bytes);
    // The reply is padded with zeros when the MOSI buffer is longer than the frame.
    reply.resize(frame.mosi.size(), 0);
    return reply;
}

std::uint32_t MicrocodeChip::Transfer(std::uint32_t word, int bits)
{
    std::lock_guard lock(m_mutex);
    if (bits == 16 || bits == 32) {
        // A long session keeps its latest frames only.
        if (m_log.size() >= kMaxLog)
            m_log.erase(m_log.begin(), m_log.begin() + std::ptrdiff_t(kMaxLog / 2));
        m_log.push_back({bits == 16 ? word & 0xFFFFu : word, bits});
    }
    if (bits == 32)
        return Transfer32(word);
    if (bits == 16)
        return Transfer16(std::uint16_t(word));
    // A direct call with another length does nothing and answers 0.
    return 0;
}

std::vector<std::uint16_t>* MicrocodeChip::SelectedRam()
{
    const std::uint16_t selection = m_registers[kSelectionRegister];
    // The common-page bit wins over the channel bits; otherwise the lowest set channel bit
    // chooses. With TwoChannel, selection 0x0006 gives the data RAM and 0x0003 gives channel 1's
    // code RAM.
    if (selection & m_variant.commonPageBit)
        return &m_dataRam;
    for (int n = 0; n < m_variant.codeRams; ++n) {
        if (selection & (1u << n))
            return &m_codeRams[std::size_t(n)];
    }
    return nullptr;
}

std::uint32_t MicrocodeChip::Transfer32(std::uint32_t word)
{
    m_burst = Burst::None;
    m_ram = nullptr;
    const Command c = decode(std::uint16_t(word >> 16));
    const auto data = std::uint16_t(word);
    // Addresses below the register space reach the selected RAM page.
    std::vector<std::uint16_t>* ram = c.address < 0x100 ? SelectedRam() : nullptr;
    std::uint16_t* cell = nullptr;
    if (ram)
        cell = c.address < int(ram->size()) ? &(*ram)[std::size_t(c.address)] : nullptr;
    else
        cell = &m_registers[std::size_t(c.address)];
    // Count 0 has no single-frame meaning; it is acknowledged and nothing is read or written.
    if (c.count == 0)
        return std::uint32_t(kAck) << 16 | kAck;
    if (c.read)
        return std::uint32_t(kAck) << 16 | (cell ? *cell : 0);
    if (cell)
        *cell = data;
    return std::uint32_t(kAck) << 16 | kAck;
}

std::uint16_t MicrocodeChip::Transfer16(std::uint16_t word)
{
    switch (m_burst) {
    case Burst::WriteRegisters:
        // Register bursts that run past 0x3FF ignore the extra writes but still count them down.
        if (m_address < kRegisters)
            m_registers[std::size_t(m_address)] = word;
        ++m_address;
        // m_left is at least 1 here, because a count of 0 always opens a RAM burst.
        if (--m_left == 0)
            m_burst = Burst::None;
        return kAck;
    case Burst::ReadRegisters: {
        const std::uint16_t value = m_address < kRegisters ? m_registers[std::size_t(m_address)] : 0;
        ++m_address;
        if (--m_left == 0)
            m_burst = Burst::None;
        return value;
    }
    case Burst::WriteRam:
        // A stream opened with no page selected keeps m_ram null, so its words are acknowledged
        // and dropped, and its reads answer 0.
        if (m_ram && m_address < int(m_ram->size()))
            (*m_ram)[std::size_t(m_address)] = word;
        ++m_address;
        CountWord();
        return kAck;
    case Burst::ReadRam: {
        const std::uint16_t value = m_ram && m_address < int(m_ram->size()) ? (*m_ram)[std::size_t(m_address)] : 0;
        ++m_address;
        CountWord();
        return value;
    }
    case Burst::None:
        break;
    }
    const Command c = decode(word);
    // For example, 0x0043 (write, address 2, count 3) sends the next three words to RAM words 2..4
    // when a page is selected, and to registers 2..4 otherwise.
    m_address = c.address;
    m_left = c.count;
    // Counted bursts below the register space reach the selected RAM page, as single frames do;
    // a count of 0 always opens a stream into the page.
    m_ram = c.count == 0 || c.address < 0x100 ? SelectedRam() : nullptr;
    if (m_ram || c.count == 0)
        m_burst = c.read ? Burst::ReadRam : Burst::WriteRam;
    else
        m_burst = c.read ? Burst::ReadRegisters : Burst::WriteRegisters;
    return kAck;
}

void MicrocodeChip::CountWord()
{
    // An m_left of 0 marks an open-ended stream, which only a 32-bit frame ends.
    if (m_left > 0 && --m_left == 0) {
        m_burst = Burst::None;
        m_ram = nullptr;
    }
}

std::uint16_t MicrocodeChip::Register(int address) const
{
    std::lock_guard lock(m_mutex);
    return address >= 0 && address < kRegisters ? m_registers[std::size_t(address)] : 0;
}

void MicrocodeChip::SetRegister(int address, std::uint16_t value)
{
    std::lock_guard lock(m_mutex);
    if (address >= 0 && address < kRegisters)
        m_registers[std::size_t(address)] = value;
}

std::vector<std::uint16_t> MicrocodeChip::CodeRam(int channel) const
{
    std::lock_guard lock(m_mutex);
    if (channel < 1 || channel > m_variant.codeRams)
        return {};
    // Returns a copy; channels outside 1..codeRams give an empty vector.
    return m_codeRams[std::size_t(channel - 1)];
}

std::vector<std::uint16_t> MicrocodeChip::DataRam() const
{
    std::lock_guard lock(m_mutex);
    return m_dataRam;
}

void MicrocodeChip::SetDataRam(int index, std::uint16_t value)
{
    std::lock_guard lock(m_mutex);
    if (index >= 0 && index < int(m_dataRam.size()))
        m_dataRam[std::size_t(index)] = value;
}

bool MicrocodeChip::InBurst() const
{
    std::lock_guard lock(m_mutex);
    return m_burst != Burst::None;
}

std::vector<MicrocodeChip::LoggedFrame> MicrocodeChip::Log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void MicrocodeChip::ClearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}
