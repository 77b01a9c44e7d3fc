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

#include "AnswerTag.h"
#include "DongleRoom.h"

// The SPI words written to the dongle whose replies have not come yet, oldest first, each with
// its number on the wire, and the turnstile that lets one sender's words on the wire at a time.
//
// The dongle answers every word once and in order, and tags nothing; a reply can be lost or
// late on the way. So the only certain way to know whose a reply is, is to make sure that
// nobody else can be owed one. The rules callers rely on:
//
// 1. Owners. Every word owed belongs to one owner. A word of another owner waits in the
//    turnstile until every word still owed is answered, or given up and drained. An owner is
//    one frame (a Read, a Write, a sequence step, a RAM read frame, a poll); only a burst whose
//    sender counts and checks its own replies (a download, the host's own words) is one owner
//    for all its words, and a burst never has more than kMaxOwed words owed: it waits instead.
//    That is what makes it safe to give up a burst's words together and to look a few words
//    ahead for an echoed length.
// 2. The line. Every turn but a fetch's (rule 3) takes one place in the line, first come, first
//    served, and the line moves on exactly once for each place: when the turn of that place
//    ends, when the place is given back unused (Abandon, a stopped wait), or when a hold on it
//    lapses. A waiting sender is therefore never skipped, and a burst or a looping sequence lets
//    a sender that waits in between two of its words.
// 3. The held turn. A chip that answers a read in the next frame: the read's word is marked
//    `Link::HoldsForNext`, and when its write ends its place stays served, held for the fetch
//    (the same owner's word marked `Link::Fetch`), so that nobody else's word goes between the
//    two. The fetch never takes a place of its own: it is granted only on its owner's hold, at
//    once, and the grant uses the hold up (the place is the fetch's turn now, and moves on when
//    that turn ends, however long its write takes). A fetch with no hold to take (its read's
//    write failed, was never made, or its hold lapsed) is not granted and never waits. A hold
//    lapses at the read's bound, or on Clear; the line then moves on and waiting senders wake.
// 4. Giving up. A word is given up once its bound has passed since its write ended (or earlier,
//    when its sender says so); the words of the same burst written before that go with it.
//    After that nothing is written until the wire is quiet again: the given-up words' late
//    replies came (they answer nobody) or their drain time passed: half the bound, counted from
//    the bound. A reply that comes up to half its bound after its word's bound is therefore
//    never handed to a later word. Nothing is ever attributed by timing. Bounds, drains and the
//    places' time (rule 5) are judged by the reader's clock, not the wall's: a time counts as
//    passed only once the reader has taken in every reply that reached it before then
//    (SetCaughtUp). So when the whole program stood still (a loaded machine, a debugger, a
//    suspended machine), the replies that came meanwhile are handed out, in order, before a
//    word is given up for want of them and before any later word is written.
// 5. Room in the dongle. The dongle keeps the replies of 64 packets and takes no packet while
//    it holds that many, so every packet whose reply may still be in it takes a place
//    (DongleRoom), whoever's it is: every word written, every poll (a command the dongle answers
//    with a status packet of its code), every echoed frame (an outputs-only frame) and every
//    version request; nothing is granted and no poll or echoed frame goes while kMaxOwed places
//    are taken or about to be (TakePlace, WaitForRoom). A place is held while its reply may
//    still come, up to kSlowestReply after its write, so a reply that is only late keeps its
//    place in any burst, pipelined or not. The dongle answers in order, so a reply known to
//    answer a later packet shows the replies owed before it lost and frees their places at
//    once: a status packet answers the oldest poll of its code, an echo the oldest echoed frame,
//    the version the oldest version request, and a word's reply the word owed the turnstile
//    hands it to. A reply that may be the late one of a word before that frees one place only,
//    the oldest: one handed to no word or to a word given up, and one handed to a word granted
//    while such replies came or while places of words no longer owed were taken (its own reply
//    keeps its place): the first late reply of a burst given up and drained may come after the
//    next word went out. So no write finds the dongle full, the exit frame's included, however
//    late the replies come up to kSlowestReply: only the probe, a fetch granted on its read's
//    hold and the exit frame use the margin below 64.
//    A reply lost among late ones cannot be told from a late one by any word's reply, nor can a
//    lost status packet or echo: a sender that waits for room while places of words no longer
//    owed are taken, or of other packets unanswered for kAnswerBound, writes a probe (a version
//    request, SetProbe), whose answer no other packet's can be taken for and comes after all of
//    theirs, and frees the places of those that were lost. Every firmware answers it, the oldest
//    included. A probe that could not be written is tried again kProbeRetry later. A dongle that
//    answers nothing at all holds every place up to kSlowestReply.
// Who waits where: a worker waits in the turnstile on its own thread (Turn), and its wait ends
// when its stop says so. The interface thread never waits: it takes the turn only when it is
// free at once (Turn with Now), and otherwise takes a place in the line (Reserve) for the
// transport's writer thread, which waits for it. A place is only ever waited for by the thread
// that holds its ticket, and a fetch waits for nothing, so no thread waits for a place that only
// it could serve.
//
// The reader takes the entry of each reply as it arrives (Route), so the turnstile opens without
// the interface thread; the frame collects what the reader found (Collect). Every member may be
// called from any thread.
class OwedWords
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Whose a word is: words of one owner may be owed together. A sender on its own (a burst,
    // the host's words) has frame 0; a frame of a sender is the sender and the frame's key.
    struct Owner
    {
        Owner(const void* s = nullptr, std::uint64_t f = 0) : sender(s), frame(f) {}
        const void* sender;
        std::uint64_t frame;
        bool operator==(const Owner&) const = default;
    };
    // A place in the turnstile's line.
    using Ticket = std::uint64_t;
    // Whether a waiting sender gave up waiting (its worker was stopped); asked while it waits.
    using Cancelled = std::function<bool()>;
    // How often a wait that can be cancelled looks whether it was.
    static constexpr std::chrono::milliseconds kCancelLook{10};

    // The most places taken in the dongle before a turn, a poll or an echoed frame waits (rule
    // 5). The dongle keeps the replies of 64 packets; the rest is the margin for what goes while
    // the places are all taken: the probe, a fetch on its read's hold, and the exit frame, which
    // must find room.
    static constexpr std::size_t kMaxOwed = 61;
    // How long after its write a reply may still be in the dongle (rule 5).
    static constexpr std::chrono::milliseconds kSlowestReply = DongleRoom::kSlowestReply;
    // How far ahead a reply's echoed length is looked for when the oldest entry does not fit.
    static constexpr std::size_t kResyncWindow = 4;
    // Answers kept for the frame to collect; past this many, those nobody waits for go first.
    static constexpr std::size_t kMaxAnswers = 1024;
    // How soon a probe is tried again after one could not be written (rule 5).
    static constexpr std::chrono::milliseconds kProbeRetry{1000};
    // How long a poll, an echoed frame or a version request may wait for its answer before its
    // place is taken for one that may be lost (rule 5).
    static constexpr std::chrono::milliseconds kAnswerBound{1000};
    // How often a waiter looks again while a time has passed on the wall's clock but not yet on
    // the reader's (rule 4).
    static constexpr std::chrono::milliseconds kCatchUpLook{2};

    // How a word's turn is tied to its owner's next word (rule 3).
    enum class Link : std::uint8_t
    {
        None,
        HoldsForNext, // a read: its place stays held for its fetch once it is written
        Fetch,        // goes only on its owner's hold, never in the line
    };

    struct Word
    {
        std::uint32_t length = 0;
        bool hostWord = false; // sent by the host itself, see SendOptions
        Owner owner = nullptr;
        std::chrono::milliseconds bound{1000}; // how long its sender waits for the reply
        Link link = Link::None;
    };

    struct Answer
    {
        std::uint64_t number = 0;  // the word answered; 0: nobody's (its word cannot be proven)
        std::uint32_t length = 0;  // the length to unpack the reply with (0: not known)
        bool hostWord = false;
        std::uint64_t settled = 0; // every word up to this one is over: lost or given up
    };

    // `lastNumber`: numbers start after it (tests of long runs).
    explicit OwedWords(Clock now = nullptr, std::uint64_t lastNumber = 0);

    struct Now
    {
    };

    // A sender's turn at the wire, numbered (never 0) once it is granted. The turn lasts until End
    // (or until the object goes), so words reach the dongle in the order of their numbers; end it
    // only after the write. A fetch's turn is granted by any of the three at once on its owner's
    // hold, and by none of them without it.
    class Turn
    {
    public:
        // Waits until the wire is free for `word` (first come, first served) or `cancelled`.
        Turn(OwedWords& queue, const Word& word, const Cancelled& cancelled = {});
        // Waits for the place taken with Reserve (given back when the wait is cancelled).
        Turn(OwedWords& queue, const Word& word, Ticket reserved, const Cancelled& cancelled = {});
        // Granted only if the wire is free for `word` now and nobody waits ahead: never waits.
        Turn(OwedWords& queue, const Word& word, Now);
        // Ends the turn if End did not, as a write that failed.
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        // False: not granted (the wire was busy, or the wait was cancelled); nothing to write.
        bool Granted() const { return m_number != 0; }
        std::uint64_t Number() const { return m_number; }
        // The write has started: a reply that arrives from now on may answer it.
        void Writing();
        // The write has ended (`written`: its bound counts from now) or failed (no reply will
        // come for it); the line moves on, unless a read's place is now held for its fetch.
        void End(bool written);

    private:
        void Wait(const Word& word, Ticket ticket, const Cancelled& cancelled);
        OwedWords& m_queue;
        Owner m_owner;
        Link m_link;
        std::uint64_t m_number = 0;
        bool m_ended = false;
    };

    // A place in the line for a word that a writer of the transport will send (Turn with the
    // ticket); Abandon gives it back unused.
    Ticket Reserve();
    void Abandon(Ticket ticket);

    // Its sender no longer waits for the reply: the wire drains before anything else goes out,
    // from the word's bound (never later), so a word given up after its bound costs no more.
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
    // Where the reader tells how far it has taken in what reached it (rule 4): every reply that
    // arrived before the time returned has been routed. Set before any word goes out; none:
    // the wall's clock (no reader that can fall behind).
    void SetCaughtUp(Clock caughtUp);
    // Keeps an answer for the frame under a tag (AnswerTag, never 0) that travels with the
    // reply and carries the length to unpack it with.
    std::uint32_t Hand(const Answer& answer);
    // What the dongle sent, as far as the words owed care.
    enum class Reply : std::uint8_t
    {
        Word,    // an SPI word's reply
        Status,  // a status packet: a poll's reply
        Echo,    // an outputs-only frame's echo
        Version, // the version, or an old firmware's echo of the version request
        None,    // an empty packet: it answers nothing
    };
    // The reader's whole part in one step: what the buffer is, is told by `kindOf` from the
    // length of the word owed next (none: nothing is owed); `code` is a status packet's command.
    // For a word's reply the tag of its answer (see Take and Hand; `number`, if given, gets the
    // number of the word it answers), for the probe's answer AnswerTag::Probe(), else 0.
    template <class KindOf>
    std::uint32_t Route(KindOf kindOf, std::uint32_t echoedLength, std::uint64_t mark, std::uint8_t code = 0,
                        std::uint64_t* number = nullptr)
    {
        std::unique_lock lock(m_lock);
        const Reply kind = kindOf(NextLocked());
        std::uint32_t tag = 0;
        if (kind == Reply::Word) {
            const Answer answer = TakeLocked(echoedLength, mark);
            if (number)
                *number = answer.number;
            tag = HandLocked(answer);
        } else {
            bool probe = false;
            if (!AnswerLocked(kind, code, &probe))
                return 0;
            if (probe)
                tag = AnswerTag::Probe();
        }
        Changed(lock);
        return tag;
    }
    // A packet that takes no turn but is answered, a poll (Reply::Status, of command `code`), an
    // echoed frame (Reply::Echo: an outputs-only frame) or a version request (Reply::Version),
    // takes its place under the writer's lock before its write, like a word only while fewer than
    // kMaxOwed places are taken or about to be (rule 5): false, and nothing taken, when they are.
    // PlaceNotUsed gives it back when the write failed.
    // `waited`: the caller's WaitForRoom returned true, and this ends that wait.
    bool TakePlace(Reply kind, bool waited = false, std::uint8_t code = 0);
    void PlaceNotUsed(Reply kind);
    // The probe (a version request written by SetProbe's writer) is being written, under the
    // writer's lock, and takes its place whatever the count: it uses the margin. ProbeNotWritten
    // when its write failed.
    void ProbeWritten();
    void ProbeNotWritten();
    // Waits, as a turn does, until fewer than kMaxOwed places are taken or `cancelled` (false);
    // writes the probe when it is due. From its start until the TakePlace that follows it, no
    // turn takes the last place free, so a poll is not starved by a burst that waits for room
    // too; TakePlace still decides between two such waits.
    bool WaitForRoom(const Cancelled& cancelled);
    // Writes a probe: a version request, whose answer, coming after the replies of everything
    // written before it, frees the places of those that were lost (rule 5). Called, without the
    // lock, by a sender that waits for room while places of packets no longer owed are taken and
    // no version request is on its way. It tells whether it wrote one: when it could not, none is
    // asked for again before kProbeRetry has passed. Set before any word goes out.
    void SetProbe(std::function<bool()> probe);
    // The answer handed under `tag`; none when it is not (or no longer) there.
    std::optional<Answer> Collect(std::uint32_t tag);
    // The number of the word answered under `tag`, without collecting it (0: nobody's, or the
    // answer is gone). Found at once for the answer handed last.
    std::uint64_t NumberOf(std::uint32_t tag) const;

    // Forgets every owed word and any hold (the dongle went away, the program ends): senders
    // waiting go on at once.
    void Clear();
    std::size_t Size() const;
    // The places counted against kMaxOwed now (rule 5): of every packet whose reply may still be
    // in the dongle, a word's from the grant of its turn.
    std::size_t InTheDongle();
    // Senders waiting in the turnstile, a reserved place included (tests).
    std::size_t Waiting() const;
    // A read's place is held for its fetch (tests).
    bool Held() const;

private:
    struct Entry
    {
        std::uint64_t number;
        Word word;
        std::optional<std::chrono::steady_clock::time_point> written;
        std::optional<std::chrono::steady_clock::time_point> drainEnd; // set once given up
        bool afterLate = false; // granted while late replies came (rule 5)
    };
    // The place being served, held for `owner`'s fetch until `until` (rule 3).
    struct Hold
    {
        Owner owner;
        std::chrono::steady_clock::time_point until;
    };

    // With m_lock held.
    std::optional<std::uint32_t> NextLocked() const;
    std::deque<Entry>::iterator Find(std::uint64_t number);
    // What a reply that is no word's answers in the dongle (rule 5): false when nothing.
    bool AnswerLocked(Reply kind, std::uint8_t code, bool* probe);
    // The time by which bounds, drains and places are judged: `now`, or earlier while the reader
    // has not taken in everything that reached it by then (rule 4).
    std::chrono::steady_clock::time_point Judged(std::chrono::steady_clock::time_point now) const;
    // Gives up what has passed its bound and drops what has drained, judged as of `now`; returns
    // the newest number dropped (0: none).
    std::uint64_t Settle(std::chrono::steady_clock::time_point now);
    // Takes entries [first, last) off the words owed.
    void Forget(std::deque<Entry>::iterator first, std::deque<Entry>::iterator last);
    // The entry is given up: it drains until `end`.
    void Drain(Entry& e, std::chrono::steady_clock::time_point end);
    // Gives up `it` and the words behind it already written by `at`; each drains for half its
    // bound from `at` or its bound, whichever is later.
    void GiveUpFrom(std::deque<Entry>::iterator it, std::chrono::steady_clock::time_point at);
    bool FreeFor(const Owner& owner) const;
    // The places taken and about to be taken (rule 5), as of the last Settle.
    std::size_t PlacesLocked() const;
    // A sender waiting for room should write a probe (rule 5).
    bool ProbeDue(std::chrono::steady_clock::time_point now);
    // Writes the probe, without the lock, when it is due; true when it was.
    bool ProbeIfDue(std::unique_lock<std::mutex>& lock);
    // A sender's wait, counted in m_waiting: until `ready` (true) or `cancelled` (false), writing
    // the probe when it is due; `lock` is held again at the end.
    bool WaitLocked(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                    const Cancelled& cancelled);
    // Fewer than kMaxOwed places are taken or about to be (rule 5).
    bool RoomLocked();
    // How long a waiter sleeps before it looks again (none: until woken).
    std::optional<std::chrono::steady_clock::duration> WaitBeforeLooking(bool cancellable) const;
    // A fetch of `word`'s owner takes the hold: granted (numbered) at once, or 0.
    std::uint64_t TakeHold(const Word& word);
    // A hold past its time lapses: the line moves on.
    void LapseHold(std::chrono::steady_clock::time_point now);
    // Whether `owner` may go now, with the line's place `ticket` (none: a turn that would take a
    // place only if it were served at once).
    bool MayGo(const Owner& owner, std::optional<Ticket> ticket, std::chrono::steady_clock::time_point now);
    // Numbers the word of a granted turn.
    std::uint64_t Grant(const Word& word, std::chrono::steady_clock::time_point now);
    // The line moves on to the next place not given back, and waiting senders look again.
    void Serve();
    void AbandonLocked(Ticket ticket);
    Answer TakeLocked(std::uint32_t echoedLength, std::uint64_t mark);
    // The reply was handed to `e`: what it frees in the dongle (rule 5).
    void AnsweredBy(const Entry& e);
    std::uint32_t HandLocked(const Answer& answer);
    // More answers are kept than the frame may leave uncollected: one goes (see the definition).
    void ForgetAnAnswer();
    // The next look for bounds and drains is due no later than `at`.
    void EarlierCheck(std::chrono::steady_clock::time_point at);
    // Unlocks `lock` and wakes the senders waiting for the wire, if any.
    void Changed(std::unique_lock<std::mutex>& lock);
    // When the turnstile must look again even if nothing happens.
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    // Entries given up.
    std::size_t m_draining = 0;
    std::uint64_t m_lastNumber = 0;
    std::atomic<std::uint64_t> m_lastWritten{0}; // read by the reader as each reply arrives
    Ticket m_nextTicket = 0; // the turnstile's line, first come first served
    Ticket m_serving = 0;
    std::deque<Ticket> m_abandoned; // places given back before their turn, in order
    std::optional<Hold> m_hold;
    DongleRoom m_room;
    // A late reply of a word no longer owed came, and places are still taken (rule 5).
    bool m_lateFlow = false;
    std::function<bool()> m_probe;
    bool m_probing = false; // a probe is being written
    // No probe is tried before this (one could not be written).
    std::optional<std::chrono::steady_clock::time_point> m_probeAgain;
    std::size_t m_waiting = 0;
    // Polls and echoed frames that wait for room, or waited and are about to take a place.
    std::size_t m_roomWaits = 0;
    // No word passes its bound or ends its drain before this (none: nothing is due).
    std::optional<std::chrono::steady_clock::time_point> m_nextCheck;
    std::deque<std::pair<std::uint32_t, Answer>> m_answers;
    std::uint32_t m_lastTag = 0;
    Clock m_now;
    Clock m_caughtUp;
};
