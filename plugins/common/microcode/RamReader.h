#pragma once

#include "AwaitedReplies.h"
#include "RamRead.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

namespace microcode {

// Runs a RAM read on the wire, driven by events rather than waits: each frame goes out once the
// one before it is settled (its reply came, whole or cut short, its reply was lost, or its wait
// ran out), and between frames the event loop runs, so the window stays in use while a read
// lasts. The read claims each frame's reply under its own tag (a reply that comes after its
// frame was given up is nobody's), and one frame is in flight at a time: within a burst of equal
// words a lost reply could not be placed. Lines go to the line sink as they are settled; the end
// handler hears once when the read is over, however it ended.
class RamReader : public QObject
{
    Q_OBJECT
public:
    // Hands one frame to the host and nothing more (the reader expects its reply just before
    // and lets the queued replies in after it); true when sent.
    using HandToHost = std::function<bool(const Frame&)>;
    using LineSink = std::function<void(const DataRamListing::Line&)>;
    using EndHandler = std::function<void(const RamRead&)>;

    RamReader(HandToHost send, LineSink lines, EndHandler ended, QObject* parent = nullptr);

    // Starts `read` (a read still running is not replaced); each reply is waited for `wait` at
    // most.
    void Start(RamRead read, std::chrono::milliseconds wait);
    // The user stopped the read, or its view was hidden: it ends now (at once, unless a frame
    // is being sent).
    void Stop(RamRead::State why);
    // An SPI reply (count > 0) reached the read's view; it is the read's when it answers the
    // frame in flight.
    void OnReply(const std::uint8_t* bits, std::size_t count);
    bool Running() const { return m_active; }
    // The clock that ages the frame in flight (tests put in their own).
    void SetClock(replies::Clock now) { m_awaited.SetClock(std::move(now)); }

private:
    using Awaited = replies::AwaitedReplies<std::uint64_t>;

    // Sends frames while no reply is awaited, for at most one screen refresh at a time; ends the
    // read once it is over.
    void Advance();
    // A frame settled outside Advance (a reply's or a timer's handler): the next one goes out
    // from the event loop, not from inside the handler.
    void Continue();
    void Settle(const std::optional<DataRamListing::Line>& line);
    void OnLost(std::uint64_t tag, Awaited::Loss why);
    void OnWaitOver();
    void Finish();

    HandToHost m_send;
    LineSink m_lines;
    EndHandler m_ended;
    Awaited m_awaited;
    QTimer m_wait;
    std::chrono::milliseconds m_waitFor{0}; // each frame's wait, from its write
    RamRead m_read;
    Awaited::Id m_id = 0;    // entry of the frame in flight
    std::uint64_t m_tag = 0; // tag of the frame in flight; every frame gets a new one
    bool m_active = false;   // from Start to the end handler
    bool m_advancing = false;
    bool m_continuePosted = false;
};

} // namespace microcode
