#pragma once

#include "ReplyDecoder.h"

#include <array>
#include <cstdint>

// What the word bar and the "Word Sent"/"Word Rcvd" panes are to show, gathered from the words
// that passed since they were last drawn: per row the last word, for its text, and per lamp
// the bit of the last word that reached it. Drawn once, it is exactly what drawing every word
// would have left, also when the words of a burst differ in length.
class PendingWordDisplay
{
public:
    enum Row { Sent = 0, Received = 1 };
    static constexpr int kLamps = 40; // the word bar's
    static constexpr int kMaxBits = ReplyDecoder::kMaxReplyBits;

    // A word of `count` bits (bits[i] = bit i of the word, count clamped to kMaxBits); its
    // lowest `lampCount` bits (at most kLamps) light the lamps.
    void Take(Row row, const std::uint8_t* bits, int count, int lampCount);

    bool HasText(Row row) const { return m_rows[row].textPending; }
    // The last word of the row (valid while HasText).
    const std::uint8_t* Bits(Row row) const { return m_rows[row].bits.data(); }
    int Length(Row row) const { return m_rows[row].length; }
    // A lamp's new state: 0 or 1, or -1 when no word reached it since the last Clear.
    int Lamp(Row row, int lamp) const { return m_rows[row].lamps[std::size_t(lamp)]; }

    void Clear();

private:
    struct Pending
    {
        std::array<std::uint8_t, kMaxBits> bits{};
        int length = 0;
        bool textPending = false;
        std::array<std::int8_t, kLamps> lamps = untouched();
    };
    static constexpr std::array<std::int8_t, kLamps> untouched()
    {
        std::array<std::int8_t, kLamps> a{};
        a.fill(-1);
        return a;
    }

    std::array<Pending, 2> m_rows{};
};
