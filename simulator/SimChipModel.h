#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// What sits behind the simulated dongle's SPI pins. For every SPI word the dongle clocks it
// asks the chip model of the word's port for the bits the chip drives back.
//
// Data bytes are in the order they travel on the wire, exactly as in the word packet: the
// first data byte first, bit 7 of each byte first. The host sends floor(L/8) bytes; a word of
// 32 bits with its most significant bit first arrives as mosi[0] = bits 31..24.
// The reply goes back in the same positions (the dongle never reorders bits). The polarity
// settings are not applied: models see the bits as the host packed them.
//
// Install a model with SimDongle::SetChipModel(port, model). Exchange runs on the thread
// that completes the dongle's transfers; a model that keeps state guards it itself if a test
// reads that state from another thread.
struct SimSpiFrame
{
    int port = 0;                 // 0 or 1 (16-byte generation, byte 1 bit 7)
    std::uint32_t bitCount = 0;   // L: bits clocked
    std::uint32_t spiType = 0;    // 0..6
    std::uint32_t clockIndex = 0; // as in the packet (generation dependent)
    bool csActiveHigh = false;    // packet says chip select high when asserted
    std::vector<std::uint8_t> mosi;

    // The first min(8, mosi.size()) bytes as one number, first byte most significant.
    std::uint64_t Word() const { return Number(0, 8); }
    // Bytes at..at+count-1 (at most 8, those received) as one number, first byte most
    // significant.
    std::uint64_t Number(std::size_t at, std::size_t count) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = at; i < mosi.size() && i - at < count && i - at < 8; ++i)
            value = (value << 8) | mosi[i];
        return value;
    }
    // A frame of exactly `bits` bits whose bytes all arrived.
    bool Is(std::uint32_t bits) const { return bitCount == bits && mosi.size() >= bits / 8; }
};

class SimChipModel
{
public:
    virtual ~SimChipModel() = default;
    // The MISO bytes for one frame; fewer bytes than frame.mosi are padded with 0, extra ones
    // are dropped.
    virtual std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) = 0;
    // The levels the chip's board drives onto the dongle's digital inputs 0 and 1, which the
    // dongle reports in its input status packets; nothing leaves the dongle's own levels.
    virtual std::optional<std::array<std::uint8_t, 2>> InputLevels() const { return std::nullopt; }
    // A dongle command packet (firmware 5 and up) for the board the chip sits on. True when
    // the board answers it: `status` then holds the status packet to send back (left empty:
    // none). False leaves the answer to the dongle. Asked of the chip on port 0.
    virtual bool DongleCommand(std::uint8_t kind, std::uint32_t value, std::vector<std::uint8_t>* status) { return false; }
    // The dongle's digital outputs changed (bit i = output i).
    virtual void OutputsChanged(std::uint8_t levels) {}

    // MISO low for the whole frame: what a chip answers to a frame it does not take.
    static std::vector<std::uint8_t> Silence(const SimSpiFrame& frame)
    {
        return std::vector<std::uint8_t>(frame.mosi.size(), 0);
    }
    // `value` as `count` bytes, most significant first (the inverse of SimSpiFrame::Word).
    static std::vector<std::uint8_t> BytesOf(std::uint64_t value, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t shift = 8 * (count - 1 - i);
            bytes[i] = shift < 64 ? std::uint8_t(value >> shift) : 0;
        }
        return bytes;
    }
};

// The default chip: answers a word with the bits it was sent.
class SimLoopbackChip : public SimChipModel
{
public:
    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override { return frame.mosi; }
};

// Answers with queued replies, oldest first; when none is queued, with `fallback` (or zeros).
// For tests that script what a chip says.
class SimScriptedChip : public SimChipModel
{
public:
    using Fallback = std::function<std::vector<std::uint8_t>(const SimSpiFrame&)>;
    explicit SimScriptedChip(Fallback fallback = nullptr) : m_fallback(std::move(fallback)) {}

    void Queue(std::vector<std::uint8_t> reply)
    {
        std::lock_guard lock(m_lock);
        m_replies.push_back(std::move(reply));
    }
    std::vector<SimSpiFrame> Frames() const
    {
        std::lock_guard lock(m_lock);
        return m_frames;
    }
    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override
    {
        std::lock_guard lock(m_lock);
        m_frames.push_back(frame);
        if (!m_replies.empty()) {
            std::vector<std::uint8_t> reply = std::move(m_replies.front());
            m_replies.pop_front();
            return reply;
        }
        return m_fallback ? m_fallback(frame) : Silence(frame);
    }

private:
    mutable std::mutex m_lock;
    Fallback m_fallback;
    std::deque<std::vector<std::uint8_t>> m_replies;
    std::vector<SimSpiFrame> m_frames;
};

// A chip that answers one frame late: each reply carries the bits of the frame before
// (zeros for the first).
class SimDelayLineChip : public SimChipModel
{
public:
    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override
    {
        std::lock_guard lock(m_lock);
        std::vector<std::uint8_t> reply = std::move(m_previous);
        reply.resize(frame.mosi.size(), 0);
        m_previous = frame.mosi;
        return reply;
    }

private:
    std::mutex m_lock;
    std::vector<std::uint8_t> m_previous;
};
