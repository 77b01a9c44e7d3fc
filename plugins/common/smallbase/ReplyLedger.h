#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

// Which word each SPI reply answers. Every word a view sends is owed one reply, in order; a
// reply is matched with the oldest word still owed. A word whose reply has not come within
// the lifetime is taken as unanswered and forgotten, so a lost reply cannot shift the
// matching for long.
class ReplyLedger
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kNone = -1; // a word that is no read, or a reply nobody is owed

    explicit ReplyLedger(std::chrono::milliseconds lifetime = std::chrono::milliseconds(2000))
        : m_lifetime(lifetime)
    {
    }

    void Sent(int tag, Clock::time_point now);
    // The newest word is owed nothing after all (it was not sent).
    void Unsend();
    // The tag of the word this reply answers; kNone when no word is owed a reply.
    int Answered(Clock::time_point now);
    void Clear() { m_owed.clear(); }
    std::size_t Owed() const { return m_owed.size(); }

private:
    struct Entry
    {
        int tag;
        Clock::time_point sent;
    };
    std::chrono::milliseconds m_lifetime;
    std::deque<Entry> m_owed;
};
