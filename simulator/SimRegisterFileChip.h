#pragma once

#include "SimChipModel.h"

#include <cstdint>
#include <mutex>
#include <vector>

// A chip with a file of registers behind 32-bit SPI words that answers in the same frame.
// Frames of any other length leave MISO low. What a word means is the derived chip's:
// Transfer runs its TransferLocked with the chip's lock held, so tests may read and set
// registers from any thread.
class SimRegisterFileChip : public SimChipModel
{
public:
    SimRegisterFileChip(int registers, std::uint32_t dataMask);

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;

    // The reply word to a 32-bit command word; the same as one frame through Exchange.
    std::uint32_t Transfer(std::uint32_t word);

    // A register's stored bits (0 for an address outside the file).
    std::uint32_t Register(int address) const;
    void SetRegister(int address, std::uint32_t value);

protected:
    virtual std::uint32_t TransferLocked(std::uint32_t word) = 0;

    // With the lock held. Addresses outside the file read 0 and ignore writes.
    std::uint32_t Get(int address) const;
    void Put(int address, std::uint32_t value);
    // The bits register `address` holds; Put keeps only these.
    virtual std::uint32_t HeldBits(int address) const { return m_dataMask; }

    mutable std::mutex m_mutex;

private:
    std::vector<std::uint32_t> m_registers;
    std::uint32_t m_dataMask;
};
