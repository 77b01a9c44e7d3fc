#pragma once

#include "ReplyLine.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace replies {

// The replies one sender (a view, a runner) is owed, oldest first. The dongle answers every SPI
// frame once and in order, so a reply belongs to the oldest frame still waiting for one: the
// echo of a Write can never be taken for the answer of a Read sent after it. The frames stand
// on a ReplyLine with those of every other sender of the plug-in, so a reply to another
// sender's frame is told apart too, and handed to that sender when it still waits for it. A
// frame that has waited longer than the time-out is dropped (its reply was lost), so one lost
// reply cannot shift every later one. A frame that was not sent is withdrawn again; a sender
// whose view is hidden forgets what it was owed, while the line keeps its frames, whose replies
// still come. Each entry carries a Tag: what the sender wants to know its reply by. Safe to use
// from a worker thread that sends. Queries drop expired entries too.
template <class Tag>
class OwedReplies : private ReplyLine::Sender
{
public:
    using Clock = replies::Clock;
    using Id = ReplyLine::Id;
    // Told of every entry dropped for its age, with the line locked (it must not call back).
    using ExpiredHandler = std::function<void(Id, const Tag&)>;
    // Given a reply that answers one of this sender's frames but reached another sender's view
    // (one byte per bit), on the thread that handles replies, with nothing locked.
    using Receiver = std::function<void(const Tag&, const std::uint8_t* bits, std::size_t count)>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{1000};

    // Whose frame a reply answers.
    enum class Owner {
        Nobody, // no frame is waiting for a reply
        Mine,   // a frame of this sender: `tag` tells which
        Other,  // a frame of another sender, or one this sender has forgotten
    };
    struct Reply
    {
        Owner owner = Owner::Nobody;
        Id id = 0;
        std::optional<Tag> tag;
    };

    // On a line of its own: only its own frames are matched.
    explicit OwedReplies(std::chrono::milliseconds timeout = kDefaultTimeout) : OwedReplies(nullptr, timeout) {}
    // One sender on `line` (the module's, shared by every view and runner of the plug-in); a
    // null line is one of its own.
    explicit OwedReplies(ReplyLine* line, std::chrono::milliseconds timeout = kDefaultTimeout)
        : m_ownLine(line ? nullptr : std::make_unique<ReplyLine>()),
          m_line(line ? line : m_ownLine.get()),
          m_timeout(timeout),
          m_now(SteadyClock())
    {
    }
    explicit OwedReplies(ReplyLine& line, std::chrono::milliseconds timeout = kDefaultTimeout)
        : OwedReplies(&line, timeout)
    {
    }
    // Its frames leave the line: nothing is left to be told of their replies.
    ~OwedReplies()
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->EraseAll(this);
    }
    OwedReplies(const OwedReplies&) = delete;
    OwedReplies& operator=(const OwedReplies&) = delete;

    // Before a frame goes out (its reply may be handled before the send returns). Ids start
    // at 1, so 0 can stand for none.
    Id Expect(Tag tag)
    {
        std::lock_guard lock(m_line->m_mutex);
        const Id id = m_line->Add(this);
        m_entries.push_back({id, std::move(tag)});
        return id;
    }

    // The frame was not sent: nothing will answer it, also when the sender has forgotten it.
    // False when it was no longer owed.
    bool Withdraw(Id id)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->Erase(id);
        return EraseOwn(id).has_value();
    }

    // The frame has gone out: its age counts from now rather than from Expect.
    void MarkSent(Id id)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->Restart(id, m_now());
    }

    // A reply reached this sender's view: whose frame it answers. A reply owed to another
    // sender that still waits for it is handed to that sender's receiver (with `bits`, one
    // byte per bit; none are handed over without them).
    Reply Receive(const std::uint8_t* bits = nullptr, std::size_t count = 0)
    {
        Reply reply;
        ReplyLine::Delivery handOver;
        {
            std::lock_guard lock(m_line->m_mutex);
            const auto front = m_line->TakeFront();
            if (!front)
                return reply;
            reply.id = front->id;
            if (front->sender == this && !front->forgotten) {
                reply.owner = Owner::Mine;
                reply.tag = EraseOwn(front->id);
            } else {
                reply.owner = Owner::Other;
                if (!front->forgotten)
                    handOver = front->sender->HandOver(front->id);
            }
        }
        // Unlocked: the receiver may send a frame of its own.
        if (handOver && bits)
            handOver(bits, count);
        return reply;
    }

    // A reply arrived: the tag of this sender's entry it answers (its id in `id`); none when
    // it answers nothing this sender waits for.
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
        std::lock_guard lock(m_line->m_mutex);
        m_line->DropExpired(this);
    }

    // Forgets everything owed (the line keeps the frames, whose replies will be nobody's);
    // returns how many entries that were.
    std::size_t Clear()
    {
        std::lock_guard lock(m_line->m_mutex);
        for (const auto& e : m_entries)
            m_line->Forget(e.id);
        const std::size_t n = m_entries.size();
        m_entries.clear();
        return n;
    }

    // Takes every frame of this sender off the line, as if none had been sent (a fresh start).
    void Discard()
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->EraseAll(this);
        m_entries.clear();
    }

    // Live entries.
    std::size_t Waiting() const
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->DropExpired(this);
        return m_entries.size();
    }

    // Whether a live entry's tag satisfies `pred`.
    template <class Pred>
    bool Any(Pred pred) const
    {
        std::lock_guard lock(m_line->m_mutex);
        m_line->DropExpired(this);
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const OwnEntry& e) { return pred(e.tag); });
    }

    // How many frames on the line (of any sender) come before entry `id`; none when it is not
    // owed any more.
    std::optional<std::size_t> Position(Id id) const
    {
        std::lock_guard lock(m_line->m_mutex);
        const std::optional<std::size_t> at = m_line->Position(id);
        if (!at || !Owns(id))
            return std::nullopt;
        return at;
    }

    // A null clock is the steady clock.
    void SetClock(Clock now)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_now = now ? std::move(now) : SteadyClock();
    }

    void SetTimeout(std::chrono::milliseconds timeout)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_timeout = timeout;
    }

    void SetExpiredHandler(ExpiredHandler handler)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_onExpired = std::move(handler);
    }

    // Who takes the replies to this sender's frames that reach another view; none: they are
    // dropped there.
    void SetReceiver(Receiver receiver)
    {
        std::lock_guard lock(m_line->m_mutex);
        m_receiver = std::move(receiver);
    }

private:
    struct OwnEntry
    {
        Id id;
        Tag tag;
    };

    static Clock SteadyClock()
    {
        return [] { return std::chrono::steady_clock::now(); };
    }

    bool Owns(Id id) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(), [id](const OwnEntry& e) { return e.id == id; });
    }

    typename std::deque<OwnEntry>::iterator FindOwnEntry(Id id)
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [id](const OwnEntry& e) { return e.id == id; });
    }

    std::optional<Tag> EraseOwn(Id id)
    {
        const auto it = FindOwnEntry(id);
        if (it == m_entries.end())
            return std::nullopt;
        std::optional<Tag> tag(std::move(it->tag));
        m_entries.erase(it);
        return tag;
    }

    // ReplyLine::Sender, with the line locked.
    std::chrono::steady_clock::time_point Now() const override { return m_now(); }
    std::chrono::milliseconds Timeout() const override { return m_timeout; }
    void Expired(Id id) override
    {
        const auto it = FindOwnEntry(id);
        if (it == m_entries.end())
            return;
        if (m_onExpired)
            m_onExpired(id, it->tag);
        m_entries.erase(it);
    }
    ReplyLine::Delivery HandOver(Id id) override
    {
        std::optional<Tag> tag = EraseOwn(id);
        if (!tag || !m_receiver)
            return {};
        return [receiver = m_receiver, tag = std::move(*tag)](const std::uint8_t* bits, std::size_t count) {
            receiver(tag, bits, count);
        };
    }

    std::unique_ptr<ReplyLine> m_ownLine;
    ReplyLine* m_line;
    std::deque<OwnEntry> m_entries; // this sender's live entries, in the line's order
    std::chrono::milliseconds m_timeout;
    Clock m_now;
    ExpiredHandler m_onExpired;
    Receiver m_receiver;
};

} // namespace replies
