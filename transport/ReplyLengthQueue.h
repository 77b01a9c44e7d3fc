#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The SPI words written to the dongle whose replies have not come yet, oldest first, each with
// its number on the wire, and the turnstile that lets one sender's words on the wire at a time.
//
// The dongle answers every word once and in order, and tags nothing; a reply can be lost or
// late on the way. So the only certain way to know whose a reply is, is to make sure that
// nobody else can be owed one: a word of another sender (a view, a runner, a polling timer,
// the host's own words) waits in the turnstile until every word still owed belongs to its own
// sender, each answered or given up. The turnstile is first come, first served: a burst or a
// looping sequence lets a sender that waits in between two of its words. Nothing is ever
// attributed by timing.
//
// A word is given up once its bound has passed since its write ended (or earlier, when its
// sender says so); the words of the same burst written before that go with it. After that
// nothing is written until the wire is quiet again: the given-up words' late replies came (they
// answer nobody) or their drain time passed: half the bound, counted from the bound at the
// earliest. A reply that comes up to half its bound after its word's bound is therefore never
// handed to a later word.
//
// The reader takes the entry of each reply as it arrives (Take), so the turnstile opens without
// the interface thread, which may itself be waiting in it; the frame collects what the reader
// found (Collect). Every member may be called from any thread.
class ReplyLengthQueue
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Owner = const void*; // who sent a word: words of one owner may be owed together

    // More owed replies than this means replies are being lost; the oldest are forgotten.
    static constexpr std::size_t kMaxOwed = 256;
    // How far ahead a reply's echoed length is looked for when the oldest entry does not fit.
    static constexpr std::size_t kResyncWindow = 4;
    // Answers kept for the frame to collect.
    static constexpr std::size_t kMaxAnswers = 1024;

    struct Word
    {
        std::uint32_t length = 0;
        bool hostWord = false; // sent by the host itself, see SendOptions
        Owner owner = nullptr;
        std::chrono::milliseconds bound{1000}; // how long its sender waits for the reply
    };

    struct Answer
    {
        std::uint64_t number = 0;  // the word answered; 0: nobody's (its word cannot be proven)
        std::uint32_t length = 0;  // the length to unpack the reply with (0: not known)
        bool hostWord = false;
        std::uint64_t settled = 0; // every word up to this one is over: lost or given up
    };

    // `lastNumber`: numbers start after it (tests of long runs).
    explicit ReplyLengthQueue(Clock now = nullptr, std::uint64_t lastNumber = 0);

    // A sender's turn at the wire: waits until the wire is free for `word` (first come, first
    // served), then numbers it (never 0). The turn lasts until End (or until the object goes), so
    // words reach the dongle in the order of their numbers; end it only after the write.
    class Turn
    {
    public:
        Turn(ReplyLengthQueue& queue, const Word& word);
        // Ends the turn if End did not, as a write that failed.
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        std::uint64_t Number() const { return m_number; }
        // The write has ended (`written`: its bound counts from now) or failed (no reply will
        // come for it); the next sender may go on.
        void End(bool written);

    private:
        ReplyLengthQueue& m_queue;
        std::uint64_t m_number;
        bool m_ended = false;
    };

    // The write of word `number` starts: a reply that arrives from now on may answer it.
    void Writing(std::uint64_t number);
    // Its sender no longer waits for the reply: the wire drains before anything else goes out.
    void GiveUp(std::uint64_t number);
    // The newest word whose write has started (0 before the first): the reader's mark of a
    // reply's arrival, since a reply cannot answer a word written after it arrived.
    std::uint64_t LastWritten() const;

    // The length the next reply answers, without taking it; none when nothing is owed.
    std::optional<std::uint32_t> Next() const;
    // The reader, for each SPI reply as it arrives: whose it is. `echoedLength` is the length
    // the dongle echoed (0: not known); `mark` the newest word written when the reply arrived
    // (0: not known).
    Answer Take(std::uint32_t echoedLength, std::uint64_t mark = 0);
    // Keeps an answer for the frame under a tag (never 0) that travels with the reply.
    std::uint32_t Hand(const Answer& answer);
    // The reader's whole part in one step: whether the buffer is an SPI reply is told by
    // `isSpiReply` from the length of the word owed next (none: nothing is owed); if it is, the
    // tag of its answer (see Take and Hand), else 0.
    template <class IsSpiReply>
    std::uint32_t Route(IsSpiReply isSpiReply, std::uint32_t echoedLength, std::uint64_t mark)
    {
        std::unique_lock lock(m_lock);
        if (!isSpiReply(NextLocked()))
            return 0;
        const std::uint32_t tag = HandLocked(TakeLocked(echoedLength, mark));
        Changed(lock);
        return tag;
    }
    // The answer handed under `tag`; none when it is not (or no longer) there.
    std::optional<Answer> Collect(std::uint32_t tag);

    // Forgets every owed word (the dongle went away): senders waiting go on at once.
    void Clear();
    std::size_t Size() const;
    // Words written whose senders wait in the turnstile (tests).
    std::size_t Waiting() const;

private:
    struct Owed
    {
        std::uint64_t number;
        Word word;
        std::optional<std::chrono::steady_clock::time_point> written;
        std::optional<std::chrono::steady_clock::time_point> drainEnd; // set once given up
    };

    // With m_lock held.
    std::optional<std::uint32_t> NextLocked() const;
    std::deque<Owed>::iterator Find(std::uint64_t number);
    // Gives up what has passed its bound and drops what has drained; returns the newest
    // number dropped (0: none).
    std::uint64_t Settle(std::chrono::steady_clock::time_point now);
    // Gives up `it` and the words behind it already written by `at`; each drains for half its
    // bound from `at` or its bound, whichever is later.
    void GiveUpFrom(std::deque<Owed>::iterator it, std::chrono::steady_clock::time_point at);
    bool FreeFor(Owner owner) const;
    Answer TakeLocked(std::uint32_t echoedLength, std::uint64_t mark);
    std::uint32_t HandLocked(const Answer& answer);
    // The next look for bounds and drains is due no later than `at`.
    void EarlierCheck(std::chrono::steady_clock::time_point at);
    // Unlocks `lock` and wakes the senders waiting for the wire, if any.
    void Changed(std::unique_lock<std::mutex>& lock);
    // When the turnstile must look again even if nothing happens.
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Owed> m_owed;
    std::uint64_t m_lastNumber = 0;
    std::atomic<std::uint64_t> m_lastWritten{0}; // read by the reader as each reply arrives
    std::uint64_t m_nextTicket = 0; // the turnstile's queue, first come first served
    std::uint64_t m_serving = 0;
    std::size_t m_waiting = 0;
    // No word passes its bound or ends its drain before this (none: nothing is due).
    std::optional<std::chrono::steady_clock::time_point> m_nextCheck;
    std::deque<std::pair<std::uint32_t, Answer>> m_answers;
    std::uint32_t m_lastTag = 0;
    Clock m_now;
};
