#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace templatea {

// Runs a sequence on a worker thread. It works from a snapshot of the steps and never touches
// widgets: whatever it has to show goes through the callbacks, which the owner queues to the
// interface thread. Every wait ends at once when Stop is pressed.
class SequenceRunner
{
public:
    struct Step
    {
        QString name;
        QString value;
    };

    // Waits on `cv` (with `lock` held) until `done` is true or `timeout` has passed. The real
    // clock waits; tests put in one that does not.
    using WaitFunction = std::function<void(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                                            std::chrono::milliseconds timeout, const std::function<bool()>& done)>;

    struct Callbacks
    {
        std::function<bool(std::uint32_t)> sendWord;      // worker thread
        std::function<void(std::uint8_t)> sendCode;       // worker thread
        std::function<void()> passStarted;                // clear the responses
        std::function<void(int)> rowStarted;              // select and show row i
        std::function<void(int, QString)> response;       // row, "%08X"
        std::function<void(bool sendFailed)> finished;    // the run is over
    };

    static constexpr std::chrono::milliseconds kReplyTimeout{1000};

    SequenceRunner();
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void SetWaitFunction(WaitFunction wait) { m_wait = std::move(wait); }

    // Starts a run unless one is going; false when one is.
    bool Start(std::vector<Step> steps);
    // Ends the run at once: the current wait is cut short and no further step starts.
    void Stop();
    // Stop, then wait for the thread. `idle` runs while waiting (the owner processes events).
    void StopAndJoin(const std::function<void()>& idle = {});
    bool Running() const { return m_running.load(); }

    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop.load(); }

    // A reply reached the sequence view: it answers the step that is waiting, if any.
    // Returns false when no step expected it.
    bool OnReply(std::uint32_t word);
    // The row whose reply is awaited, -1 when none.
    int ExpectedRow() const;

    // Step names with a meaning of their own.
    static bool IsModeStep(const QString& name);

private:
    void Run(std::vector<Step> steps);
    bool RunPass(const std::vector<Step>& steps); // false: a send failed
    void WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done);

    Callbacks m_callbacks;
    WaitFunction m_wait;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_loop{false};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_expectRow = -1;
    bool m_replied = false;
};

} // namespace templatea
