#pragma once

#include "AwaitedReplies.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace microcode {

// What a microcode view makes of each reply, without widgets. Every frame the view sends owes
// one reply, and replies come back in the order the frames went out; so a reply that answers
// an earlier frame (a Write whose reply is still on its way when Read is pressed) is told from
// the read's own reply and is never painted as the register's value. The reply to a read is
// painted while the read is pending; every other reply is compared with the chip's reply
// pattern, which sets or clears the SPI error flag.
class MicrocodeReplyState
{
public:
    using Clock = replies::Clock;
    // A reply that has not come back by then is taken as lost.
    static constexpr std::chrono::milliseconds kReplyTimeout = replies::ReplyBounds::kViewFrame;
    static constexpr std::size_t kReplyBits = 32;

    enum class Outcome {
        Ignored,  // count 0 (status packet, firmware record), no data, or a reply to no frame
                  // of this view (another sender's, or one given up here): nothing changes
        Painted,  // the reply to the pending read: paint it
        Compared, // compared with the pattern (SpiError tells the result)
    };

    explicit MicrocodeReplyState(Clock now = nullptr);

    // Sends a frame through `send` (true when the host sent it) with its reply owed from just
    // before; a read is pending until its reply comes. False: not sent, nothing is owed.
    template <class SendFrame>
    bool Send(bool isRead, SendFrame&& send)
    {
        if (isRead)
            m_readPending = true;
        const std::uint64_t ticket = m_awaited.Send(isRead, [&](std::uint64_t id) {
            // The read's ticket is known before its reply can be handled.
            if (isRead)
                m_readTicket = id;
            return send();
        });
        if (ticket == 0 && isRead)
            m_readPending = false;
        return ticket != 0;
    }
    // A Write: a pending read is given up, its reply will be compared, not painted.
    void CancelRead() { m_readPending = false; }
    // The view was hidden, or a download gave up waiting: replies to its frames are no
    // longer expected (each one still owed counts as lost).
    void Forget();

    // A WM_SPI_DATA: `count` entries of one byte per bit. Copies at most 32 entries.
    Outcome OnReply(const std::uint8_t* bits, std::size_t count);

    bool ReadPending() const { return m_readPending; }
    // A burst of the view's panel (a download): its frames share one turn at the wire.
    void SetShared(bool shared) { m_awaited.SetShared(shared); }
    // How long each frame's reply is waited for once it has gone out.
    void SetTimeout(std::chrono::milliseconds timeout) { m_awaited.SetTimeout(timeout); }
    // The clock that ages the frames awaiting replies (tests put in their own).
    void SetClock(Clock now) { m_awaited.SetClock(std::move(now)); }
    bool SpiError() const { return m_spiError; }
    void SetSpiError(bool error) { m_spiError = error; }
    // Replies still owed. A frame past the time-out is dropped (and counted as lost) when this
    // looks, as when a reply comes.
    std::size_t Outstanding() const { return m_awaited.Waiting(); }
    // Replies that differed from the pattern, and frames whose reply never came (taken as lost
    // after the time-out, or given up by Forget), since the state was made. They only grow, so
    // a download tells the errors of each item from the difference.
    std::uint64_t Mismatches() const { return m_mismatches; }
    std::uint64_t Lost() const { return m_lost; }
    const std::array<std::uint8_t, kReplyBits>& ReplyBits() const { return m_replyBits; }
    std::uint16_t ReplyValue() const; // bits 0..15 of the latest reply

private:
    // Each frame awaiting its reply, tagged with whether it was a read; its id is the ticket.
    replies::AwaitedReplies<bool> m_awaited;
    std::uint64_t m_readTicket = 0;
    bool m_readPending = false;
    bool m_spiError = false;
    std::uint64_t m_mismatches = 0;
    std::uint64_t m_lost = 0;
    std::array<std::uint8_t, kReplyBits> m_replyBits{};
};

} // namespace microcode
