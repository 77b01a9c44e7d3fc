#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The SPI words written to the dongle whose replies have not been handled yet, oldest first,
// each with its number on the wire. The writer numbers every word under its write lock, just
// before writing it, so the numbers run in the order the words reach the dongle; the frame
// takes the entry of each reply it handles and hands the reply out under that number. A reply
// is also unpacked with the length of its own word, not with the word length current when it
// arrives. Every member may be called from any thread.
//
// The dongle answers every word once and in order, but a reply can be lost on the way. Where a
// reply belongs is decided from what the transport knows: the word length the dongle echoes in
// its reply, the newest word already written when the reply arrived (the reader's mark: a reply
// cannot answer a later word), and when each word was written. A word whose reply had not come
// when the next word went out, although it had been written for longer than any reply takes,
// has lost its reply: the next reply is the next word's. Words sent at a human pace (tens of
// milliseconds apart) therefore lose only their own reply. Within a burst of words of one
// length that follow each other faster than a reply takes, a lost reply cannot be placed: the
// words after it take the replies of their successors until the burst pauses, and the last
// word of the burst is then owed a reply that never comes.
class ReplyLengthQueue
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // More owed replies than this means replies are being lost; the oldest are forgotten.
    static constexpr std::size_t kMaxOwed = 256;
    // How far ahead a reply's echoed length is looked for when the oldest entry does not fit.
    static constexpr std::size_t kResyncWindow = 4;
    // Longer than any reply takes to arrive after its word was written: the USB round trip and
    // a 144-bit frame at the slowest SPI clock take a few milliseconds.
    static constexpr std::chrono::milliseconds kReplyLatency{10};

    struct Answer
    {
        std::uint64_t number = 0; // the word's number on the wire
        std::uint32_t length = 0;
        bool hostWord = false;    // sent by the host itself, see SendOptions
    };

    // `lastNumber`: numbers start after it (tests of long runs).
    explicit ReplyLengthQueue(Clock now = nullptr, std::uint64_t lastNumber = 0);

    // A word of `length` bits is about to be written: its number (never 0).
    std::uint64_t Push(std::uint32_t length, bool hostWord = false);
    // Its write has ended: its reply is due from now on.
    void Written(std::uint64_t number);
    // The write failed: no reply will come for it.
    void Withdraw(std::uint64_t number);
    // The newest number given out (0 before the first): the reader's mark of a reply's arrival.
    std::uint64_t LastPushed() const;
    // The number a mark of 32 bits (as it travels with a reply) stands for; 0 stays 0 (unknown).
    std::uint64_t ExpandMark(std::uint32_t mark) const;

    // The length the next reply answers, without taking it; none when nothing is owed.
    std::optional<std::uint32_t> Next() const;
    // Takes the entry of the reply now handled. `echoedLength` is the length the dongle echoed
    // (0: not known); `mark` the newest number written when the reply arrived (0: not known).
    // Entries whose replies were lost on the way go first. None: the reply answers no word
    // still owed (it came after its word was given up).
    std::optional<Answer> Take(std::uint32_t echoedLength, std::uint64_t mark = 0);
    void Clear();
    std::size_t Size() const;

private:
    struct Owed
    {
        std::uint64_t number;
        std::uint32_t length;
        bool hostWord;
        std::chrono::steady_clock::time_point pushed;
        std::optional<std::chrono::steady_clock::time_point> written;
    };
    // With m_lock held: the oldest entry's reply cannot be the one that came.
    bool FrontLost(std::uint64_t mark) const;
    std::deque<Owed>::iterator Find(std::uint64_t number);
    // A reply marked `mark` may answer `owed`: the word had gone out when the reply arrived.
    static bool Answerable(const Owed& owed, std::uint64_t mark);

    mutable std::mutex m_lock;
    std::deque<Owed> m_owed;
    std::uint64_t m_lastNumber = 0;
    Clock m_now;
};
