#pragma once

#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// The microcode pre-driver as the simulated dongle's SPI partner. Frames are made of 16-bit
// words; the first word of an access is a command (bit 15 read, bits 14..5 address, bits 4..0
// word count, 0 = an open-ended RAM stream).
//
// - A 32-bit frame is one single access: command in the high half, data in the low half. A
//   write stores the data in the register addressed (a RAM word when the address lies below the
//   register space and a RAM page is selected); a read answers 0xAAA8 in the high half and the
//   value in the low half; anything else answers 0xAAA8AAA8. It ends any burst.
// - A 16-bit frame outside a burst is a command, answered 0xAAA8. A write with count n makes
//   the next n frames data for consecutive registers; a read with count n answers the next n
//   frames with consecutive registers. Below the register space (addresses under 0x100) the
//   words go to the selected RAM page instead, when one is selected. Count 0 opens a stream
//   into (write) or out of (read) the RAM page that the selection register (0x3FF) chooses: a
//   channel's code RAM by its select bit, or the common page (data RAM). A stream goes on
//   until the next 32-bit frame.
// - Written words are answered 0xAAA8; in a read burst each frame is answered with the next
//   word, starting with the word at the command's address.
// Frames of other lengths change nothing and answer zeros.
class MicrocodeChip : public SimChipModel
{
public:
    struct Variant
    {
        int codeRams;                  // one per channel
        std::uint16_t commonPageBit;   // selection register bit of the data RAM page
        int dataRamWords;
    };
    static Variant Pallix() { return {3, 0x0100, 192}; }
    // Quarrow and Istrel.
    static Variant TwoChannel() { return {2, 0x0004, 128}; }

    static constexpr int kRegisters = 0x400;
    static constexpr int kCodeRamWords = 1023;
    static constexpr int kSelectionRegister = 0x3FF;
    static constexpr std::uint16_t kAck = 0xAAA8;
    static constexpr std::size_t kMaxLog = 1u << 20;

    // One frame as the chip saw it.
    struct LoggedFrame
    {
        std::uint32_t word = 0;
        int bits = 0;
        bool operator==(const LoggedFrame&) const = default;
    };

    explicit MicrocodeChip(Variant variant);

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;
    // One frame of `bits` (16 or 32) bits; the reply word. The same as Exchange.
    std::uint32_t Transfer(std::uint32_t word, int bits);

    // Thread-safe looks and set-ups for tests.
    std::uint16_t Register(int address) const;
    void SetRegister(int address, std::uint16_t value);
    std::vector<std::uint16_t> CodeRam(int channel) const; // channel 1..codeRams
    std::vector<std::uint16_t> DataRam() const;
    void SetDataRam(int index, std::uint16_t value);
    bool InBurst() const;
    // The 16- and 32-bit frames clocked so far, in order (the latest ones in a long session).
    std::vector<LoggedFrame> Log() const;
    void ClearLog();

private:
    enum class Burst { None, WriteRegisters, ReadRegisters, WriteRam, ReadRam };
    // The RAM the selection register chooses; null when none is selected.
    std::vector<std::uint16_t>* SelectedRam();
    std::uint32_t Transfer32(std::uint32_t word);
    std::uint16_t Transfer16(std::uint16_t word);
    // One word of a RAM burst: a counted one ends after its last word.
    void CountWord();

    const Variant m_variant;
    mutable std::mutex m_mutex;
    std::array<std::uint16_t, kRegisters> m_registers{};
    std::vector<std::vector<std::uint16_t>> m_codeRams;
    std::vector<std::uint16_t> m_dataRam;
    Burst m_burst = Burst::None;
    int m_address = 0;  // next register or RAM word of the burst
    int m_left = 0;     // words left of a counted burst
    std::vector<std::uint16_t>* m_ram = nullptr;
    std::vector<LoggedFrame> m_log;
};
