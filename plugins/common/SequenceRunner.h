#pragma once

#include "ReplyBounds.h"

#include <QString>
#include <QStringList>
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

    // Where the devices that share the runner differ.
    struct Rules
    {
        // "Set Data 0 High"/"Set Data 0 Low" set the dongle's output; otherwise they are words.
        bool dataSteps = true;
        // A value must be a whole 32-bit number; one that is not is refused with a message in
        // its row and nothing is sent or waited for. Otherwise the leading number counts.
        bool strictValues = false;
        // Step names that change the chip's mode. Without a modeStep callback they send nothing.
        QStringList modeSteps = DefaultModeSteps();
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
        std::function<void(int, QString)> response;       // row, "%08X" or a message
        std::function<void(bool sendFailed)> finished;    // the run is over

        // Optional, for owners that match each reply to the frame it answers. `ticket` names the
        // step waiting for the reply; the owner hands it back with OnReply/OnResult. When set,
        // used for word steps instead of sendWord.
        std::function<bool(std::uint32_t word, int ticket)> sendStepWord;
        // Sends what a mode step needs (worker thread); false when a frame was not sent. Its
        // reply completes the step through OnResult. Null: mode steps send nothing.
        std::function<bool(const QString& name, int ticket)> modeStep;
    };

    static constexpr std::chrono::milliseconds kReplyTimeout = replies::ReplyBounds::kSequenceStep;

    SequenceRunner();
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void SetRules(Rules rules) { m_rules = std::move(rules); }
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
    // The reply to the frame of step `ticket`: shown only while that step still waits for it.
    bool OnReply(int ticket, std::uint32_t word);
    // The reply to the frame of step `ticket` (0: the step waiting) will not come: the step is
    // over at once, with nothing in its row, as when its wait runs out.
    bool OnLost(int ticket = 0);
    // The outcome of step `ticket` (a mode step): `text` in its row; not `sent`: a frame the
    // step needed was not sent, which ends the run as a failed word send does.
    bool OnResult(int ticket, const QString& text, bool sent = true);
    // Something the runner may be waiting for has changed (a reply arrived).
    void Wake();
    // The row whose reply is awaited, -1 when none.
    int ExpectedRow() const;
    // The ticket of the step whose reply is awaited, 0 when none.
    int AwaitedTicket() const;

    // The mode-step names of the first-revision switch-detection family.
    static QStringList DefaultModeSteps();

private:
    enum class PassEnd { Done, Idle, SendFailed };

    void Run(std::vector<Step> steps);
    PassEnd RunPass(const std::vector<Step>& steps);
    // Sends through `send` and waits for the step's reply; false when not sent.
    bool SendAndAwait(int row, const std::function<bool(int ticket)>& send);
    bool Deliver(int ticket, const QString& text, bool sent);
    void WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done);

    Callbacks m_callbacks;
    Rules m_rules;
    WaitFunction m_wait;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_loop{false};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_expectRow = -1;
    int m_ticket = 0;     // the step waiting for its reply; 0: none
    int m_nextTicket = 0;
    bool m_replied = false;
    bool m_resultFailed = false;
};

} // namespace templatea
