/*
 * Take stores the newest word per row and lights lamps from its low bits. Clear drops the text
 * flags and resets lamps to -1, but keeps the stored bits.
 */
#include "PendingWordDisplay.h"

#include <algorithm>
#include <cstring>

void PendingWordDisplay::Take(Row row, const std::uint8_t* bits, int count, int lampCount)
{
    Pending& p = m_rows[row];
    count = std::clamp(count, 0, kMaxBits);
    std::memcpy(p.bits.data(), bits, std::size_t(count));
    p.length = count;
    p.textPending = true;
    // Lamps beyond a short word are not touched and keep their earlier pending state.
    lampCount = std::clamp(lampCount, 0, std::min(count, kLamps));
    for (int i = 0; i < lampCount; ++i)
        p.lamps[std::size_t(i)] = bits[i] ? 1 : 0;
}

void PendingWordDisplay::Clear()
{
    for (Pending& p : m_rows) {
        p.textPending = false;
        p.lamps = untouched();
    }
}
