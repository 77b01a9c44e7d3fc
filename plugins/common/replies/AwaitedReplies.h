#pragma once

#include "ReplyBounds.h"
#include "WireLedger.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace replies {

// Where the queues read the time (tests put in their own).
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The replies one sender (a view, a runner) awaits. Each frame it sends is expected before it
// goes out (Expect); the host and the transport give the word its number on the wire, and the
// frame hands each reply out with the number of the word it answers (see WireLedger). So a
// reply is this sender's exactly when it answers one of its frames: the echo of a Write is never
// taken for the answer of a Read sent after it, a reply to another sender's frame is never
// painted here, and one lost reply takes nothing but its own frame with it. A reply to one of
// its frames that reaches another view is handed to the receiver, if any. An entry whose reply
// never comes is dropped after the time-out; a frame that was not sent is withdrawn. Each entry
// carries a Tag: what the sender wants to know its reply by. Safe to use from a worker thread
// that sends.
template <class Tag>
class AwaitedReplies : private WireLedger::Sender
{
public:
    using Clock = replies::Clock;
    using Id = WireLedger::Key;
    // Told of every entry whose reply will not come (dropped for its age, or passed by a later
    // reply), with the ledger locked: it must not call back or send.
    using ExpiredHandler = std::function<void(Id, const Tag&)>;
    // Given a reply to one of this sender's frames that reached another sender's view (one byte
    // per bit), on the thread that handles replies, with nothing locked.
    using Receiver = std::function<void(const Tag&, const std::uint8_t* bits, std::size_t count)>;
    // Why the reply to a frame is lost.
    enum class Loss {
        Missing, // it did not come: a later frame's reply came first, or the wire gave it up
        Broken,  // it came cut short: the dongle answered, but the bits are partly missing
    };
    // Told, with nothing locked, that the reply to one of its frames was lost: a later frame's
    // reply came first, or its own came broken (not for entries dropped for their age).
    using LostReceiver = std::function<void(const Tag&)>;
    // The same, told which of the two.
    using LossReceiver = std::function<void(const Tag&, Loss)>;
    static constexpr std::chrono::milliseconds kDefaultTimeout = ReplyBounds::kViewFrame;

    // Whose frame a reply answers.
    enum class Owner {
        Nobody, // no reply is being handed out, or it answers no numbered frame
        Mine,   // a frame of this sender: `tag` tells which
        Other,  // a frame of another sender, or one this sender no longer waits for
    };
    struct Reply
    {
        Owner owner = Owner::Nobody;
        Id id = 0;
        std::optional<Tag> tag;
    };

    explicit AwaitedReplies(std::chrono::milliseconds timeout = kDefaultTimeout)
        : m_ledger(WireLedger::Instance()), m_timeout(timeout), m_now(SteadyClock())
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_ledger.Register(this);
    }
    // Its frames leave the ledger: nothing is left to be told of their replies.
    ~AwaitedReplies()
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_ledger.Unregister(this);
    }
    AwaitedReplies(const AwaitedReplies&) = delete;
    AwaitedReplies& operator=(const AwaitedReplies&) = delete;

    // Just before the frame is handed to the host, on the thread that sends it: the next word
    // this thread sends is the one expected, and its sender waits `timeout` for the reply. Ids
    // are never 0. Senders use Send, which also starts the bound when the send has succeeded.
    // `turn` says whose turn at the wire the word takes (see WireLedger::TurnRule).
    Id Expect(Tag tag, WireLedger::TurnRule turn = {})
    {
        std::lock_guard lock(m_ledger.Mutex());
        DropExpired();
        const Id id = m_ledger.NewKey();
        m_entries.push_back({id, std::move(tag), m_now()});
        turn.shared = turn.shared || m_shared;
        m_ledger.Arm(this, id, m_timeout, turn);
        return id;
    }

    // The one way to send a frame whose reply is awaited: expects it, has `send` hand it to the
    // host at once (the word the host takes next on this thread is the one expected), and
    // starts its bound once the word has gone out (a word of the interface thread may wait in
    // the transport for its turn first). `send` may take the entry's id (its reply can be
    // handled before the send returns). The entry's id, or 0 when the frame was not sent and no
    // reply is awaited.
    template <class Sender>
    Id Send(Tag tag, Sender&& send, WireLedger::TurnRule turn = {})
    {
        const Id id = Expect(std::move(tag), turn);
        bool sent;
        if constexpr (std::is_invocable_v<Sender&, Id>)
            sent = send(id);
        else
            sent = send();
        if (!sent) {
            Withdraw(id);
            return 0;
        }
        MarkSent(id);
        return id;
    }

    // The frame was not sent: nothing will answer it. False when it was no longer awaited.
    bool Withdraw(Id id)
    {
        std::lock_guard lock(m_ledger.Mutex());
        WireLedger::Disarm(this, id);
        return EraseOwn(id).has_value();
    }

    // The frame was handed to the host: its age counts from now rather than from Expect, or
    // from its write when it waits in the transport for its turn.
    void MarkSent(Id id)
    {
        std::lock_guard lock(m_ledger.Mutex());
        WireLedger::Disarm(this, id);
        if (const auto it = FindOwnEntry(id); it != m_entries.end() && !it->queued)
            it->since = m_now();
    }

    // How much longer the entry's reply is waited for: none when it is no longer awaited; the
    // whole bound while its word still waits for the wire.
    std::optional<std::chrono::milliseconds> Remaining(Id id) const
    {
        std::lock_guard lock(m_ledger.Mutex());
        DropExpired();
        const auto it = FindOwnEntry(id);
        if (it == m_entries.end())
            return std::nullopt;
        if (it->queued)
            return m_timeout;
        const auto left = m_timeout - std::chrono::duration_cast<std::chrono::milliseconds>(m_now() - it->since);
        return std::max(left, std::chrono::milliseconds(0));
    }

    // A burst that counts and checks its own replies (a download): its frames share one turn
    // at the wire and may be awaited together.
    void SetShared(bool shared)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_shared = shared;
    }

    // A reply reached this sender's view: whose frame it answers. Mine ends the entry.
    Reply Receive()
    {
        std::lock_guard lock(m_ledger.Mutex());
        // A reply that comes after its entry was given up is no longer this sender's.
        DropExpired();
        Reply reply;
        Id id = 0;
        switch (m_ledger.TakeCurrent(this, &id)) {
        case WireLedger::Whose::Nobody:
            return reply;
        case WireLedger::Whose::Other:
            reply.owner = Owner::Other;
            return reply;
        case WireLedger::Whose::Mine:
            break;
        }
        reply.tag = TakeOwn(id);
        // Not there: given up here already.
        reply.owner = reply.tag ? Owner::Mine : Owner::Other;
        reply.id = reply.tag ? id : 0;
        return reply;
    }

    // A reply arrived: the tag of this sender's entry it answers (its id in `id`); none when it
    // answers nothing this sender waits for.
    std::optional<Tag> Take(Id* id = nullptr)
    {
        Reply reply = Receive();
        if (reply.owner != Owner::Mine)
            return std::nullopt;
        if (id)
            *id = reply.id;
        return std::move(reply.tag);
    }

    // Drops the entries that have waited too long.
    void Expire() const
    {
        std::lock_guard lock(m_ledger.Mutex());
        DropExpired();
    }

    // Forgets every reply awaited: replies to those frames, when they come, are nobody's. Returns
    // how many entries that were.
    std::size_t Clear()
    {
        std::lock_guard lock(m_ledger.Mutex());
        for (const OwnEntry& e : m_entries)
            m_ledger.Erase(e.id);
        const std::size_t n = m_entries.size();
        m_entries.clear();
        return n;
    }

    // Live entries.
    std::size_t Waiting() const
    {
        std::lock_guard lock(m_ledger.Mutex());
        DropExpired();
        return m_entries.size();
    }

    // Whether a live entry's tag satisfies `pred`.
    template <class Pred>
    bool Any(Pred pred) const
    {
        std::lock_guard lock(m_ledger.Mutex());
        DropExpired();
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const OwnEntry& e) { return pred(e.tag); });
    }

    // A null clock is the steady clock.
    void SetClock(Clock now)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_now = now ? std::move(now) : SteadyClock();
    }

    void SetTimeout(std::chrono::milliseconds timeout)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_timeout = timeout;
    }

    void SetExpiredHandler(ExpiredHandler handler)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_onExpired = std::move(handler);
    }

    // Who takes the replies to this sender's frames that reach another view; none: they are
    // dropped there.
    void SetReceiver(Receiver receiver)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_receiver = std::move(receiver);
    }

    void SetLostReceiver(LossReceiver receiver)
    {
        std::lock_guard lock(m_ledger.Mutex());
        m_lostReceiver = std::move(receiver);
    }

    // A receiver that does not ask why hears of both kinds of loss alike.
    void SetLostReceiver(LostReceiver receiver)
    {
        if (!receiver)
            return SetLostReceiver(LossReceiver());
        SetLostReceiver([receiver = std::move(receiver)](const Tag& tag, Loss) { receiver(tag); });
    }

private:
    struct OwnEntry
    {
        Id id;
        Tag tag;
        std::chrono::steady_clock::time_point since;
        bool queued = false; // its word waits for the wire: its age has not begun
    };

    static Clock SteadyClock()
    {
        return [] { return std::chrono::steady_clock::now(); };
    }

    typename std::deque<OwnEntry>::iterator FindOwnEntry(Id id) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [id](const OwnEntry& e) { return e.id == id; });
    }

    // With the ledger locked.
    // The entry leaves this sender only: the ledger has let go of it already.
    std::optional<Tag> TakeOwn(Id id)
    {
        const auto it = FindOwnEntry(id);
        if (it == m_entries.end())
            return std::nullopt;
        std::optional<Tag> tag(std::move(it->tag));
        m_entries.erase(it);
        return tag;
    }

    // The entry leaves the ledger too (its word, if on the wire, is given up).
    std::optional<Tag> EraseOwn(Id id)
    {
        std::optional<Tag> tag = TakeOwn(id);
        if (tag)
            m_ledger.Erase(id);
        return tag;
    }

    void DropExpired() const
    {
        const auto now = m_now();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->queued || now - it->since <= m_timeout) {
                ++it;
                continue;
            }
            m_ledger.Erase(it->id);
            if (m_onExpired)
                m_onExpired(it->id, it->tag);
            it = m_entries.erase(it);
        }
    }

    // WireLedger::Sender, with the ledger locked.
    void Queued(Id id) override
    {
        if (const auto it = FindOwnEntry(id); it != m_entries.end())
            it->queued = true;
    }

    void Written(Id id) override
    {
        if (const auto it = FindOwnEntry(id); it != m_entries.end()) {
            it->queued = false;
            it->since = m_now();
        }
    }

    WireLedger::Action Answered(Id id) override
    {
        std::optional<Tag> tag = TakeOwn(id);
        if (!tag || !m_receiver)
            return {};
        return [receiver = m_receiver, tag = std::move(*tag)](const std::uint8_t* bits, std::size_t count) {
            receiver(tag, bits, count);
        };
    }

    WireLedger::Action Lost(Id id) override { return Lose(id, Loss::Missing); }
    WireLedger::Action Broken(Id id) override { return Lose(id, Loss::Broken); }

    WireLedger::Action Lose(Id id, Loss why)
    {
        std::optional<Tag> tag = TakeOwn(id);
        if (!tag)
            return {};
        if (m_onExpired)
            m_onExpired(id, *tag);
        if (!m_lostReceiver)
            return {};
        return [receiver = m_lostReceiver, tag = std::move(*tag), why](const std::uint8_t*, std::size_t) {
            receiver(tag, why);
        };
    }

    WireLedger& m_ledger;
    // In the order they were expected; queries drop the expired ones.
    mutable std::deque<OwnEntry> m_entries;
    std::chrono::milliseconds m_timeout;
    Clock m_now;
    ExpiredHandler m_onExpired;
    Receiver m_receiver;
    LossReceiver m_lostReceiver;
    bool m_shared = false;
};

} // namespace replies
