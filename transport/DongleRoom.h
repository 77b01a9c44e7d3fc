#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// The places taken in the dongle's reply queue, in the order their packets reached it. The
// dongle keeps the replies of 64 packets and takes no packet while it holds that many; it answers
// every packet that has a reply once and in order, and a reply can be lost or late.
//
// Every packet written that the dongle answers takes a place: an SPI word (by its number on the
// wire), a poll (a command answered with a status packet) and an echoed frame (an outputs-only
// frame or the version request, answered with an echo or the version). The place is free again
//   - when its reply comes;
//   - when a reply to a later packet comes: the dongle answers in order, so the replies owed
//     before it were lost (a status packet answers the oldest poll, an echo the oldest echoed
//     frame, a word's reply the word it is known to answer);
//   - kSlowestReply after its write: no reply comes later than that.
// A reply whose word is not known frees the oldest word's place (it may be that word's, late).
// A reply that is only late therefore keeps its place until it comes, whatever burst or frame
// its word belonged to; one that was lost keeps it until a later reply is known to come.
//
// Not thread safe: OwedWords keeps it under its own lock.
class DongleRoom
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // How long after its write a reply may still come.
    static constexpr std::chrono::milliseconds kSlowestReply{10000};

    // Word `number` is being written at `at` (numbers rise in the order of the wire).
    void WordWritten(std::uint64_t number, TimePoint at);
    // Its write failed: the dongle never took it.
    void WordNotWritten(std::uint64_t number);
    // A poll is being written at `at` (`probe`: the room's own, see OwedWords); PollNotWritten
    // takes it back when its write failed.
    void PollWritten(TimePoint at, bool probe = false);
    void PollNotWritten();
    // The same for an echoed frame.
    void EchoWritten(TimePoint at);
    void EchoNotWritten();

    // A word's reply handed to word `number`: its place and every place before it are free.
    void WordAnswered(std::uint64_t number);
    // A word's reply handed to no word: it answers the oldest word that may still be answered.
    bool SomeWordAnswered();
    // Whether a place is taken ahead of word `number`'s.
    bool PlaceBefore(std::uint64_t number) const;
    // A status packet: it answers the oldest poll that may still be answered. False when none
    // was; `probe` tells whether it was a probe.
    bool PollAnswered(bool* probe = nullptr);
    // An echo or the version: it answers the oldest echoed frame that may still be answered.
    // False when none was.
    bool EchoAnswered();

    // The places taken at `now`.
    std::size_t Taken(TimePoint now);
    bool Empty() const { return m_places.empty(); }
    // Places of words, and whether a poll's place is taken.
    std::size_t Words() const;
    bool PollTaken() const;
    // When the oldest place lapses (none: no place is taken).
    std::optional<TimePoint> NextLapse() const;
    // The dongle went away: nothing is in it.
    void Clear();

private:
    enum class Kind : std::uint8_t
    {
        Word,
        Poll,
        Echo,
    };
    struct Place
    {
        Kind kind;
        std::uint64_t number; // a word's; 0 for the others
        TimePoint until;
        bool probe = false;
    };
    // Frees the places up to and including `last` (an index into m_places).
    void FreeThrough(std::size_t last);
    void Taken(Kind kind, TimePoint at, bool probe);
    void NotTaken(Kind kind);
    // The oldest place of `kind` and every place before it; false when none is taken.
    bool Answered(Kind kind, bool* probe = nullptr);

    std::deque<Place> m_places; // oldest first
};
