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
// wire), a poll (a command answered with a status packet of the same command code), an echoed
// frame (an outputs-only frame, answered with an echo of its head) and a version request
// (answered with the version, or by an old firmware with an echo). The place is free again
//   - when its reply comes;
//   - when a reply to a later packet comes: the dongle answers in order, so the replies owed
//     before it were lost (a status packet answers the oldest poll of its code, an echo the
//     oldest echoed frame, the version the oldest version request, a word's reply the word it
//     is known to answer);
//   - kSlowestReply after its write: no reply comes later than that.
// A reply whose word is not known frees the oldest word's place (it may be that word's, late).
// A reply that is only late therefore keeps its place until it comes, whatever burst or frame
// its word belonged to; one that was lost keeps it until a later reply is known to come.
//
// Every question asked per word is answered from counts kept as places come and go, so a burst
// with many replies owed pays nothing for them.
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
    // A poll of command `code` is being written at `at`; PollNotWritten takes the newest back
    // when its write failed.
    void PollWritten(TimePoint at, std::uint8_t code);
    void PollNotWritten();
    // The same for an echoed frame.
    void EchoWritten(TimePoint at);
    void EchoNotWritten();
    // The same for a version request (`probe`: the room's own, see OwedWords).
    void VersionWritten(TimePoint at, bool probe = false);
    void VersionNotWritten();

    // A word's reply handed to word `number`: its place and every place before it are free.
    void WordAnswered(std::uint64_t number);
    // A word's reply handed to no word: it answers the oldest word that may still be answered.
    bool SomeWordAnswered();
    // Whether a place is taken ahead of word `number`'s.
    bool PlaceBefore(std::uint64_t number) const;
    // A status packet of command `code`: it answers the oldest poll of that code. False when
    // none was owed one.
    bool PollAnswered(std::uint8_t code);
    // An echo: it answers the oldest echoed frame. False when none was.
    bool EchoAnswered();
    // The version (or an old firmware's echo of its request): it answers the oldest version
    // request. False when none was; `probe` tells whether it was a probe.
    bool VersionAnswered(bool* probe = nullptr);

    // Frees the places whose time is up at `now` (see kSlowestReply).
    void Lapse(TimePoint now);
    // The places taken.
    std::size_t Size() const { return m_places.size(); }
    bool Empty() const { return m_places.empty(); }
    // Places of words, and whether a version request's place is taken.
    std::size_t Words() const { return m_words; }
    bool VersionTaken() const { return m_versions != 0; }
    // When the oldest place lapses (none: no place is taken).
    std::optional<TimePoint> NextLapse() const;
    // When the oldest place that is no word's was taken (none: there is none).
    std::optional<TimePoint> OldestOtherWritten() const;
    // The dongle went away: nothing is in it.
    void Clear();

private:
    enum class Kind : std::uint8_t
    {
        Word,
        Poll,
        Echo,
        Version,
    };
    struct Place
    {
        Kind kind;
        std::uint8_t code = 0; // a poll's command
        bool probe = false;
        std::uint64_t number = 0; // a word's; 0 for the others
        TimePoint until;
    };
    void Add(const Place& place);
    // Frees the places before `end` (an index into m_places).
    void FreeBefore(std::size_t end);
    // Takes back the newest place of `kind` (its write failed).
    void NotTaken(Kind kind);
    void Counted(const Place& place, int step);
    // Frees the oldest place that `match` accepts and every place before it (`probe`: whether
    // that place was a probe's); false when none is taken.
    template <class Match>
    bool Answered(Match match, bool* probe = nullptr);

    std::deque<Place> m_places; // oldest first
    std::size_t m_words = 0;
    std::size_t m_versions = 0;
};
