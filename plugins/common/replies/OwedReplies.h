#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace replies {

// Where the queues read the time (tests put in their own).
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The replies a view is owed, oldest first. The dongle answers every SPI frame once and in
// order, so a reply belongs to the oldest frame still waiting for one: the echo of a Write can
// never be taken for the answer of a Read sent after it. A frame that has waited longer than
// the time-out is dropped (its reply was lost, or went to another view), so one lost reply
// cannot shift every later one. A frame that was not sent is withdrawn again; a view that is
// hidden clears what it was owed. Each entry carries a Tag: what the sender wants to know its
// reply by. Safe to use from a worker thread that sends.
template <class Tag>
class OwedReplies
{
public:
    using Clock = replies::Clock;
    using Id = std::uint64_t;
    // Told of every entry dropped for its age, with the queue locked (it must not call back).
    using ExpiredHandler = std::function<void(Id, const Tag&)>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{1000};

    explicit OwedReplies(std::chrono::milliseconds timeout = kDefaultTimeout)
        : m_timeout(timeout), m_now(SteadyClock())
    {
    }

    // Before a frame goes out (its reply may be handled before the send returns). Ids start
    // at 1, so 0 can stand for none.
    Id Expect(Tag tag)
    {
        std::lock_guard lock(m_mutex);
        const Id id = m_nextId++;
        m_entries.push_back({id, std::move(tag), m_now()});
        return id;
    }

    // The frame was not sent: nothing will answer it. False when it was no longer owed.
    bool Withdraw(Id id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = Find(id);
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }

    // The frame has gone out: its age counts from now rather than from Expect.
    void MarkSent(Id id)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = Find(id); it != m_entries.end())
            it->since = m_now();
    }

    // A reply arrived: the tag of the entry it answers (its id in `id`); none when nothing
    // live is waiting.
    std::optional<Tag> Take(Id* id = nullptr)
    {
        std::lock_guard lock(m_mutex);
        DropExpired();
        if (m_entries.empty())
            return std::nullopt;
        Entry front = std::move(m_entries.front());
        m_entries.pop_front();
        if (id)
            *id = front.id;
        return std::move(front.tag);
    }

    // Drops the entries that have waited too long.
    void Expire() const
    {
        std::lock_guard lock(m_mutex);
        DropExpired();
    }

    // Forgets everything owed; returns how many entries that were.
    std::size_t Clear()
    {
        std::lock_guard lock(m_mutex);
        const std::size_t n = m_entries.size();
        m_entries.clear();
        return n;
    }

    // Live entries.
    std::size_t Waiting() const
    {
        std::lock_guard lock(m_mutex);
        DropExpired();
        return m_entries.size();
    }

    // Whether a live entry's tag satisfies `pred`.
    template <class Pred>
    bool Any(Pred pred) const
    {
        std::lock_guard lock(m_mutex);
        DropExpired();
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return pred(e.tag); });
    }

    // How many live entries come before entry `id`; none when it is not owed any more.
    std::optional<std::size_t> Position(Id id) const
    {
        std::lock_guard lock(m_mutex);
        DropExpired();
        const auto it = Find(id);
        if (it == m_entries.end())
            return std::nullopt;
        return std::size_t(it - m_entries.begin());
    }

    // A null clock is the steady clock.
    void SetClock(Clock now)
    {
        std::lock_guard lock(m_mutex);
        m_now = now ? std::move(now) : SteadyClock();
    }

    void SetTimeout(std::chrono::milliseconds timeout)
    {
        std::lock_guard lock(m_mutex);
        m_timeout = timeout;
    }

    void SetExpiredHandler(ExpiredHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_onExpired = std::move(handler);
    }

private:
    struct Entry
    {
        Id id;
        Tag tag;
        std::chrono::steady_clock::time_point since;
    };
    using Entries = std::deque<Entry>;

    static Clock SteadyClock()
    {
        return [] { return std::chrono::steady_clock::now(); };
    }

    typename Entries::iterator Find(Id id) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    }

    // Queries drop what has expired too, so the queue is mutable for them.
    void DropExpired() const
    {
        const auto now = m_now();
        while (!m_entries.empty() && now - m_entries.front().since > m_timeout) {
            if (m_onExpired)
                m_onExpired(m_entries.front().id, m_entries.front().tag);
            m_entries.pop_front();
        }
    }

    mutable std::mutex m_mutex;
    mutable Entries m_entries;
    Id m_nextId = 1;
    std::chrono::milliseconds m_timeout;
    Clock m_now;
    ExpiredHandler m_onExpired;
};

} // namespace replies
