#pragma once

#include "FrameworkApi.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

// Who waits for the reply to which SPI word. The transport numbers every word as it queues it
// for the dongle, under its write lock, so the numbers run in the order the words reach the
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
// never be handled before its sender is known.
class TAMBOR_API WireLedger
{
public:
    using Number = std::uint64_t; // 0: none
    using Key = std::uint64_t;    // one entry of one sender, unique for the program's life
    // What a sender does with its reply (one byte per bit), or with no bits, with the news that
    // its reply will not come. Runs with nothing locked.
    using Action = std::function<void(const std::uint8_t* bits, std::size_t count)>;

    // A sender as the ledger sees it. Every member is called with Mutex() held and must not
    // call back into the ledger; what it returns runs once the ledger is unlocked.
    class Sender
    {
    public:
        // The word claimed for entry `key` was queued as `number`; false when the entry is gone.
        virtual bool Bound(Key key, Number number) = 0;
        // Entry `key`'s reply came and no view of the sender took it (another view was shown):
        // the entry is over.
        virtual Action Answered(Key key) = 0;
        // Entry `key`'s reply will not come (a later word was answered first, or the reply came
        // broken): the entry is over.
        virtual Action Lost(Key key) = 0;

    protected:
        ~Sender() = default;
    };

    struct Claim
    {
        Sender* sender = nullptr;
        Key key = 0;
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
        // The reply to word `number` (0: a reply that answers no numbered word). Every entry of
        // an earlier word is lost, since its reply did not come before this one; with `intact`
        // false the reply came broken and its own entry is lost too.
        explicit Dispatch(Number number, bool intact = true);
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
    // The next word this thread hands the host is owed to `sender` under `key`.
    static void Arm(Sender* sender, Key key);
    // Undoes Arm while the claim is still this thread's (nothing was sent after all).
    static void Disarm(const Sender* sender, Key key);
    // The entry of word `number` leaves: withdrawn, given up or no longer waited for.
    void Erase(Number number);
    // Whether the reply being handed out on this thread answers one of the sender's entries;
    // Mine takes it (`key` tells which).
    Whose TakeCurrent(Sender* sender, Key* key);

    // ---- The host and the transport ---------------------------------------------------------
    // At the start of a send: this thread's claim, which is then no longer armed.
    static Claim TakeClaim();
    // The claimed word was queued as `number` (before it is written).
    void Bind(const Claim& claim, Number number);

    // Entries waiting for a reply (tests).
    std::size_t Size();

private:
    struct Owed
    {
        Sender* sender;
        Key key;
    };

    WireLedger() = default;
    Dispatch* CurrentDispatch() const;

    std::mutex m_mutex;
    std::map<Number, Owed> m_owed;
    std::unordered_set<Sender*> m_senders;
    std::vector<Dispatch*> m_dispatches; // innermost last
    Key m_lastKey = 0;
};
