#pragma once

#include "FrameworkApi.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

// Whose turn at the wire a word takes (see WireLedger).
struct WireTurnRule
{
    // The frame whose turn this word completes: the frame that fetches a read's answer from
    // a chip that answers in the next frame. 0: the word's own frame.
    std::uint64_t joins = 0;
    // Nobody else's word goes between this word and the next one that joins it.
    bool holdForNext = false;
    // The sender is a burst that counts and checks its own replies (a download): all its
    // words are one owner and may be owed together.
    bool shared = false;
};

// Who waits for the reply to which SPI word. The transport numbers every word when its turn at
// the wire is granted, one turn at a time, so the numbers run in the order the words reach the
// dongle, and the frame learns the number of the word each reply answers. The ledger ties a
// number to the sender (a view, a runner) whose word it was: a reply reaches its own sender
// whatever view is shown, a view can tell its own replies from everybody else's, and an entry
// whose number has been passed by a later reply is over at once, because its reply was lost.
// Nothing is ever matched by position or by age.
//
// One ledger for the whole program, shared by the host and every plug-in. A sender claims the
// next word it hands the host (Arm, before calling the host's send); the host takes that claim
// when the send starts (TakeClaim), so a word sent by a handler meanwhile cannot take it, and
// the transport binds it to the word's number before writing the word (Bind), so the reply can
// never be handled before its sender is known. Binding runs no sender code but its note of the
// time (Sender::Written): the transport calls it while other senders wait for the wire.
//
// The claim also says whose turn at the wire the word takes (TurnRule: the transport lets one
// owner's words be owed at a time, and an owner is one frame unless the sender is a burst) and
// the bound of the sender's wait for the reply, which counts from the word's write: a word sent
// from the interface thread while the wire is another's waits in the transport (Queue), and its
// bound begins only when it goes out. A sender that stops waiting for a reply (its bound
// passed, it was cleared or it went away) gives the word up; the ledger tells the wire
// (SetGiveUpHandler), which then writes nothing else until that word's late reply came or its
// drain time passed.
class TAMBOR_API WireLedger
{
public:
    using Number = std::uint64_t; // 0: none
    using Key = std::uint64_t;    // one entry of one sender, unique for the program's life
    // What a sender does with its reply (one byte per bit), or with no bits, with the news that
    // its reply will not come. Runs with nothing locked.
    using Action = std::function<void(const std::uint8_t* bits, std::size_t count)>;

    // Told of the words whose senders gave up on their replies (any thread, Mutex() held: it
    // must not call back into the ledger).
    using GiveUpHandler = std::function<void(Number)>;
    // The bound of a word whose sender did not say one.
    static constexpr std::chrono::milliseconds kDefaultBound{1000};

    // A sender as the ledger sees it. Every member is called with Mutex() held and must not
    // call back into the ledger; what it returns runs once the ledger is unlocked.
    class Sender
    {
    public:
        // Entry `key`'s reply came and no view of the sender took it (another view was shown):
        // the entry is over.
        virtual Action Answered(Key key) = 0;
        // Entry `key`'s reply will not come (a later word was answered first, or the reply came
        // broken and the sender does not tell that apart): the entry is over.
        virtual Action Lost(Key key) = 0;
        // Entry `key`'s reply came broken (cut short: its bits partly missing): the entry is
        // over as with Lost, but the dongle did answer, which a sender that counts silence
        // needs to know.
        virtual Action Broken(Key key) { return Lost(key); }

        // Entry `key`'s word waits in the transport for its turn: its bound has not begun.
        virtual void Queued(Key) {}
        // Entry `key`'s word goes out now: its bound begins.
        virtual void Written(Key) {}

    protected:
        ~Sender() = default;
    };

    using TurnRule = WireTurnRule;

    struct Claim
    {
        Sender* sender = nullptr;
        Key key = 0;
        // How long the sender waits for the reply once the word has gone out.
        std::chrono::milliseconds bound = kDefaultBound;
        TurnRule turn;
        explicit operator bool() const { return sender != nullptr; }
    };

    // What a sender makes of the reply being handed out.
    enum class Whose {
        Nobody, // no reply is being handed out, or it answers no numbered word
        Mine,   // the sender's own: its entry is over and the key tells which
        Other,  // another sender's, or one this sender no longer waits for
    };

    // Handing out one reply (the frame, on the interface thread, around its forwarding to the
    // views). Scopes nest: a view that lets the next reply in while it handles one.
    class TAMBOR_API Dispatch
    {
    public:
        // The reply to word `number` (0: a reply whose word cannot be proven). Every entry of an
        // earlier word is lost, since its reply did not come before this one, and so is every
        // entry up to `settled` (the words the transport found lost or gave up on as this reply
        // came); with `intact` false the reply came broken and its own entry is lost too.
        explicit Dispatch(Number number, bool intact = true, Number settled = 0);
        // The views have had it: unless a view of its sender took it, the sender gets it now.
        void Finish(const std::uint8_t* bits, std::size_t count);
        // Not finished: the sender hears that its reply will not come.
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        friend class WireLedger;
        Number m_number;
        Sender* m_sender = nullptr; // whose word it answers, until that sender takes it
        Key m_key = 0;
        std::thread::id m_thread;
        bool m_finished = false;
    };

    static WireLedger& Instance();

    // Guards the ledger and the bookkeeping of every sender, so that a reply's owner is found
    // and its entry taken in one step.
    std::mutex& Mutex() { return m_mutex; }

    // ---- Senders, with Mutex() held ---------------------------------------------------------
    void Register(Sender* sender);
    // Every entry of the sender leaves, a reply being handed out to it included.
    void Unregister(Sender* sender);
    Key NewKey() { return ++m_lastKey; }
    // The next word this thread hands the host is owed to `sender` under `key`, which waits for
    // its reply for `bound` once it has gone out.
    void Arm(Sender* sender, Key key, std::chrono::milliseconds bound = kDefaultBound, TurnRule turn = {});
    // Undoes Arm while the claim is still this thread's (nothing was sent after all).
    static void Disarm(const Sender* sender, Key key);
    // Entry `key` leaves: withdrawn, given up or no longer waited for. A claim of this thread
    // for it is undone, and a word already on the wire for it is given up.
    void Erase(Key key);
    // Whether the reply being handed out on this thread answers one of the sender's entries;
    // Mine takes it (`key` tells which).
    Whose TakeCurrent(Sender* sender, Key* key);

    // ---- The host and the transport ---------------------------------------------------------
    // At the start of a send: this thread's claim, which is then no longer armed.
    static Claim TakeClaim();
    // The claimed word waits in the transport for its turn at the wire.
    void Queue(const Claim& claim);
    // The claimed word was numbered `number` and is written now.
    void Bind(const Claim& claim, Number number);
    // Its write failed: nothing will answer word `number`, and nothing is lost by that (the
    // sender hears it from the send's result).
    void Unbind(Number number);
    // The write of a word that waited in the transport failed, or it was never written: its
    // sender hears that the reply will not come.
    void Failed(const Claim& claim);
    // Who hears of words given up by their senders (the transport); null: nobody.
    void SetGiveUpHandler(GiveUpHandler handler);

    // Entries waiting for a reply (tests).
    std::size_t Size();
    // The newest key handed out, and whether every entry up to it is over: answered, lost or
    // given up (tests, which wait for what was awaited at one moment to be settled).
    Key LastKey();
    bool OverUpTo(Key key);

private:
    // Whose a word on the wire is.
    struct Binding
    {
        Sender* sender;
        Key key;
    };
    struct Live
    {
        Sender* sender;
        Number number; // 0 until bound
    };

    WireLedger() = default;
    Dispatch* CurrentDispatch() const;
    // With m_mutex held: the wire hears that word `number` (0: none) is given up.
    void GiveUp(Number number);
    // With m_mutex held: entry `key` is over (answered or lost), nothing is to be given up.
    void Over(Key key);

    std::mutex m_mutex;
    std::map<Number, Binding> m_bound; // every word bound and not yet over, by number
    std::map<Key, Live> m_live; // every entry from Arm until it is over
    GiveUpHandler m_giveUp;
    std::unordered_set<Sender*> m_senders;
    std::vector<Dispatch*> m_dispatches; // innermost last
    Key m_lastKey = 0;
};
