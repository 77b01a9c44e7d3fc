#pragma once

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

template <class Tag>
class OwedReplies;

// The frames whose replies are still to come, oldest first, each with the sender it belongs to.
// The dongle answers every frame once and in order, whoever sent it, and the host hands each
// reply to the view it shows; so a reply that reaches one view may answer a frame of another
// (a sequence running in the background, a view shown before). The line tells whose frame it
// is. Each sender keeps what it wants to know its replies by in its OwedReplies, which hangs
// from a line; the line keeps the order. Every view and runner of a plug-in shares the one
// line of the module (OfModule): the base libraries are linked into each plug-in, so each
// plug-in has its own.
//
// All state is guarded by one lock, which the senders' queues take too.
class ReplyLine
{
public:
    using Id = std::uint64_t;
    // A reply handed to the sender whose frame it answers: one byte per bit.
    using Delivery = std::function<void(const std::uint8_t* bits, std::size_t count)>;

    // A sender as the line sees it. Every member is called with the line locked and must not
    // call back into it.
    class Sender
    {
    public:
        virtual std::chrono::steady_clock::time_point Now() const = 0;
        virtual std::chrono::milliseconds Timeout() const = 0;
        // Its entry `id` has been dropped for its age.
        virtual void Expired(Id id) = 0;
        // Its entry `id` was answered by a reply that reached another sender's view: the
        // entry is over; what the sender does with the reply runs once the line is unlocked
        // (empty: nothing).
        virtual Delivery HandOver(Id id) = 0;

    protected:
        ~Sender() = default;
    };

    ReplyLine() = default;
    ReplyLine(const ReplyLine&) = delete;
    ReplyLine& operator=(const ReplyLine&) = delete;

    // The line of this plug-in module.
    static ReplyLine& OfModule();

    // Frames on the line, of every sender, forgotten ones included (expired ones are dropped
    // first).
    std::size_t Size();

private:
    template <class Tag>
    friend class OwedReplies;

    struct Entry
    {
        Id id;
        Sender* sender;
        // Its sender no longer waits for the reply (its view was hidden); the reply still comes
        // and is nobody's.
        bool forgotten;
        std::chrono::steady_clock::time_point since;
    };
    struct Front
    {
        Id id;
        Sender* sender;
        bool forgotten;
    };

    // With m_mutex held.
    Id Add(Sender* sender);
    bool Erase(Id id);
    void Restart(Id id, std::chrono::steady_clock::time_point now);
    void Forget(Id id);
    void EraseAll(const Sender* sender);
    // Drops the entries older than their sender's time-out (of `only`, or of every sender).
    void DropExpired(const Sender* only);
    // The oldest live entry, taken off the line: the one a reply that has come answers.
    std::optional<Front> TakeFront();
    std::optional<std::size_t> Position(Id id);

    std::mutex m_mutex;
    std::deque<Entry> m_entries;
    Id m_nextId = 1;
};

} // namespace replies
