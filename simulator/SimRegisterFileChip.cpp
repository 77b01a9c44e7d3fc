/*
 * Holds a register file behind a lock and answers 32-bit SPI frames through the derived chip's
 * TransferLocked. The public calls take the lock themselves, while Get and Put assume it is
 * already held. The mutex is not recursive, so TransferLocked must use Get and Put rather than
 * Register or SetRegister.
 */
#include "SimRegisterFileChip.h"

#include <algorithm>

SimRegisterFileChip::SimRegisterFileChip(int registers, std::uint32_t dataMask)
    : m_registers(std::size_t(std::max(registers, 0)), 0u), m_dataMask(dataMask)
{
}

std::vector<std::uint8_t> SimRegisterFileChip::Exchange(const SimSpiFrame& frame)
{
    if (!frame.Is(32))
        return Silence(frame);
    return BytesOf(Transfer(std::uint32_t(frame.Number(0, 4))), frame.mosi.size());
}

std::uint32_t SimRegisterFileChip::Transfer(std::uint32_t word)
{
    std::lock_guard lock(m_mutex);
    return TransferLocked(word);
}

std::uint32_t SimRegisterFileChip::Register(int address) const
{
    std::lock_guard lock(m_mutex);
    return Get(address);
}

void SimRegisterFileChip::SetRegister(int address, std::uint32_t value)
{
    std::lock_guard lock(m_mutex);
    Put(address, value);
}

std::uint32_t SimRegisterFileChip::Get(int address) const
{
    return (address >= 0 && address < int(m_registers.size())) ? m_registers[std::size_t(address)] : 0u;
}

void SimRegisterFileChip::Put(int address, std::uint32_t value)
{
    if (address >= 0 && address < int(m_registers.size()))
        m_registers[std::size_t(address)] = value & HeldBits(address);
}
