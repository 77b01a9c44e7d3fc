#pragma once

#include "AwaitedReplies.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

// Which frame an SPI reply belongs to, for chips that answer one frame late. The reply is
// matched to its frame by the frame's number on the wire (see AwaitedReplies); what the chip put
// into that reply answers the frame sent just before it. One tracker serves all views of a plug-in (only the active view gets replies, and
// it may get one owed to a view shown before it), so hiding a view clears nothing here.
// Interface thread only.
class Gate24ReplyTracker
{
public:
    using Clock = replies::Clock;
    static constexpr std::chrono::milliseconds kReplyTimeout = replies::ReplyBounds::kViewFrame;

    struct Frame
    {
        std::uint64_t owner = 0;      // the view that sent it
        std::uint32_t word = 0;       // the (first) frame as sent, CRC included
        int frames = 1;               // frames in one transfer (daisy chains)
        int readSlot = -1;            // the register read this frame asks for; -1: none
        std::uint64_t readId = 0;     // which click of Read it serves
        std::uint32_t followWord = 0; // the frame that clocks out that read's answer
        bool inFrame = false;         // a read the chip answers in this frame's own reply
        std::uint64_t tag = 0;        // what the sending view wants to know its reply by
        std::uint64_t serial = 0;     // position among all frames the plug-in sent
    };

    struct Match
    {
        std::optional<Frame> frame;    // the frame the reply belongs to (none: a stray reply)
        std::optional<Frame> answered; // the frame the chip answered in it (sent just before)
        bool latest = false;           // no frame has gone out since `frame`
    };

    // Unique numbers for the tracker's life: one per view, one per click of Read.
    std::uint64_t NewId() { return ++m_lastId; }

    // Sends `frame` through `send` (true when the host sent it), its reply owed from just
    // before, taking the turn at the wire `turn` says; a frame that could not be sent was never
    // seen by the chip. The frame's key on the wire, 0 when not sent.
    template <class SendFrame>
    WireLedger::Key Send(Frame frame, SendFrame&& send, WireLedger::TurnRule turn = {})
    {
        m_awaited.Expire();
        frame.serial = ++m_serial;
        const std::optional<Frame> before = std::exchange(m_last, frame);
        if (const WireLedger::Key key = m_awaited.Send(Entry{frame, before}, std::forward<SendFrame>(send), turn))
            return key;
        m_last = before;
        return 0;
    }
    // An SPI reply came in.
    Match Reply();
    void SetClock(Clock now) { m_awaited.SetClock(std::move(now)); }
    void Reset();

private:
    struct Entry
    {
        Frame frame;
        std::optional<Frame> before;
    };

    replies::AwaitedReplies<Entry> m_awaited{kReplyTimeout};
    std::optional<Frame> m_last;       // the most recent frame sent
    std::uint64_t m_serial = 0;
    std::uint64_t m_lastId = 0;
};
