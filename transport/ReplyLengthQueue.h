#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

// The lengths of the SPI words written to the dongle whose replies have not been handled yet,
// oldest first. A reply is unpacked with the length of the word it answers, not with the word
// length current when it arrives: a view that alternates 16- and 32-bit frames gets replies
// back after its next frame has already changed that length. Every member may be called from
// any thread.
class ReplyLengthQueue
{
public:
    // More owed replies than this means replies are being lost; the oldest are forgotten.
    static constexpr std::size_t kMaxOwed = 256;
    // How far ahead a reply's echoed length is looked for when the oldest entry does not fit.
    static constexpr std::size_t kResyncWindow = 4;

    // A word of `length` bits is about to be written (`hostWord`: by the host itself, see
    // SendOptions). Returns a ticket for Withdraw.
    std::uint64_t Push(std::uint32_t length, bool hostWord = false);
    // The write failed: no reply will come for it.
    void Withdraw(std::uint64_t ticket);
    // The length the next reply answers, without taking it; none when nothing is owed.
    std::optional<std::uint32_t> Next() const;
    // Takes the entry of the reply now handled and returns its length. The dongle echoes a
    // word's length in its reply (`echoedLength`, 0 when not known): when the oldest entry does
    // not match it but a slightly newer one does, the replies in between were lost and their
    // entries go too. `hostWord` tells whether the host itself sent the word answered.
    std::optional<std::uint32_t> Take(std::uint32_t echoedLength, bool* hostWord = nullptr);
    void Clear();
    std::size_t Size() const;

private:
    struct Owed
    {
        std::uint64_t ticket;
        std::uint32_t length;
        bool hostWord;
    };
    mutable std::mutex m_lock;
    std::deque<Owed> m_owed;
    std::uint64_t m_nextTicket = 1;
};
