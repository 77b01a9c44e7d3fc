/*
 * Keeps the shared line of owed frames in the order they were expected: senders add entries, and
 * each reply takes the oldest live one. Every private method expects the caller to hold m_mutex.
 * Queries first drop entries older than their own sender's time-out, telling the sender unless the
 * entry was forgotten.
 */
#include "ReplyLine.h"

#include <algorithm>

namespace replies {

ReplyLine& ReplyLine::OfModule()
{
    // Function-local so that it exists although nothing in a static library registers it.
    static ReplyLine line;
    return line;
}

std::size_t ReplyLine::Size()
{
    std::lock_guard lock(m_mutex);
    DropExpired(nullptr);
    return m_entries.size();
}

ReplyLine::Id ReplyLine::Add(Sender* sender)
{
    // Ids start at 1 and only grow, so 0 never names an entry.
    const Id id = m_nextId++;
    m_entries.push_back({id, sender, false, sender->Now()});
    return id;
}

bool ReplyLine::Erase(Id id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

void ReplyLine::Restart(Id id, std::chrono::steady_clock::time_point now)
{
    for (Entry& e : m_entries) {
        if (e.id == id) {
            e.since = now;
            return;
        }
    }
}

void ReplyLine::Forget(Id id)
{
    for (Entry& e : m_entries) {
        if (e.id == id) {
            e.forgotten = true;
            return;
        }
    }
}

void ReplyLine::EraseAll(const Sender* sender)
{
    std::erase_if(m_entries, [sender](const Entry& e) { return e.sender == sender; });
}

void ReplyLine::DropExpired(const Sender* only)
{
    // Senders may age their frames differently, so an expired entry can stand behind a live one.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry stays while its age is at most its sender's time-out: with 1000 ms, an entry
        // 1000 ms old stays and one 1001 ms old goes.
        if ((only && it->sender != only) || it->sender->Now() - it->since <= it->sender->Timeout()) {
            ++it;
            continue;
        }
        // Copied because erasing invalidates the iterator, and the sender is told afterwards.
        const Entry e = *it;
        it = m_entries.erase(it);
        if (!e.forgotten)
            e.sender->Expired(e.id);
    }
}

std::optional<ReplyLine::Front> ReplyLine::TakeFront()
{
    // Expired entries go first, so a reply is never matched to a frame whose reply was already
    // given up as lost.
    DropExpired(nullptr);
    if (m_entries.empty())
        return std::nullopt;
    const Entry e = m_entries.front();
    m_entries.pop_front();
    return Front{e.id, e.sender, e.forgotten};
}

std::optional<std::size_t> ReplyLine::Position(Id id)
{
    DropExpired(nullptr);
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end())
        return std::nullopt;
    // Counts every entry ahead of it, forgotten ones and other senders' included.
    return std::size_t(it - m_entries.begin());
}

} // namespace replies
