#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace regrows {

// What a view means to do with the reply to one frame it sent.
struct ReplyTag
{
    enum Action : int {
        Ignore = 0,   // the reply to a write or a select word: nothing to show
        PaintRow = 1, // paint row `row` from the reply
        FirstViewAction = 100, // actions of a view's own start here
    };
    int action = Ignore;
    int row = -1;
    int arg = 0;
};

// The replies a view is owed, oldest first. The dongle answers every SPI frame once and in
// order, so each reply belongs to the oldest expectation still waiting: the echo of a Write
// can never be taken for the answer of a Read sent after it. An expectation that has waited
// longer than the time-out is dropped (its reply was lost or went to another view), so a lost
// reply cannot shift every later one. Safe to use from a worker thread that sends.
class ReplyQueue
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{1000};

    explicit ReplyQueue(std::chrono::milliseconds timeout = kDefaultTimeout);

    // Before a frame goes out; the id withdraws it again when the frame was not sent.
    std::uint64_t Expect(ReplyTag tag);
    void Withdraw(std::uint64_t id);
    // A reply arrived: the expectation it answers; none when nothing live is waiting.
    std::optional<ReplyTag> Take();
    void Clear();

    // Live expectations (any, or with this action).
    std::size_t Waiting() const;
    bool Awaits(int action) const;
    // True while a reply is expected that is to be shown (anything but Ignore).
    bool AwaitsShown() const;

    void SetClock(Clock now);
    void SetTimeout(std::chrono::milliseconds timeout);

private:
    struct Entry
    {
        std::uint64_t id;
        ReplyTag tag;
        std::chrono::steady_clock::time_point at;
    };
    void DropExpired() const;

    mutable std::mutex m_mutex;
    mutable std::deque<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    std::chrono::milliseconds m_timeout;
    Clock m_now;
};

} // namespace regrows
