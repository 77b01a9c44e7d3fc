#pragma once

#include "PluginInterface.h"
#include "StopFlag.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class HostServices;

// Runs the lines of a batch list on a worker thread: quick commands are sent as their SPI
// words, Set lines change one of the dongle's nine outputs, waits wait, pauses ask the user.
// It never touches a widget: it reads its own copy of the lines (kept current by the view),
// looks quick commands up through a thread-safe function, asks through the user notifier and
// reports through the callbacks it was given, on the worker thread.
class CBatchRunner
{
public:
    using QuickCommandLookup = std::function<std::optional<BitVector>(const QString& name)>;
    using LogSink = std::function<void(const QString& line)>;
    // Waits `ms` milliseconds; true when the wait ended because the run was stopped.
    using Sleeper = std::function<bool(std::int64_t ms)>;

    struct Ports
    {
        HostServices* host = nullptr;    // null: HostServices::instance() at each pass
        QuickCommandLookup quickCommand; // null: no document, nothing runs
        LogSink log;                     // executed lines
        Sleeper sleep;                   // null: an interruptible wait on the stop flag
        std::function<void()> finished;  // last act of the worker, once isRunning() is false
    };

    enum class PassEnd { Completed, EndRun, Stopped };
    struct PassResult
    {
        PassEnd end = PassEnd::Completed;
        int executed = 0; // lines that did something
    };

    // Rest after a continuous pass that executed nothing, so an empty list does not spin.
    static constexpr std::int64_t kIdleRestMs = 10;

    explicit CBatchRunner(Ports ports);
    // Stops and joins the worker. A worker waiting for the user's answer needs the interface
    // thread: callers on that thread stop with stopAndJoin, which keeps events flowing.
    ~CBatchRunner();
    CBatchRunner(const CBatchRunner&) = delete;
    CBatchRunner& operator=(const CBatchRunner&) = delete;

    // The lines to run; the worker reads them line by line, so edits take effect in the pass.
    void setLines(const QStringList& lines);
    QStringList lines() const;
    void setLoggingDisabled(bool disabled);
    // Only while no worker runs (the worker reads it without a lock).
    void setQuickCommandLookup(QuickCommandLookup lookup);
    bool loggingDisabled() const { return m_loggingDisabled.load(); }

    // Starts a worker: one pass, or passes until stopped. False while a worker still runs.
    bool start(bool continuous);
    // Ends the run at once: a wait is cut short and no further line runs.
    void requestStop();
    bool stopRequested() const { return m_stop.stopRequested(); }
    bool isRunning() const { return m_running.load(); }
    // True while a continuous run wants further passes (the view's word log follows it).
    bool continuousRun() const { return m_continuous.load(); }
    // Waits up to `ms` for the worker to end; true when it has.
    bool waitUntilEnded(int ms);
    // Requests a stop and joins; `pump` runs between short waits (the view processes events
    // there, so a worker waiting on a message box can finish).
    void stopAndJoin(const std::function<void()>& pump = {});
    // Joins a worker that has ended (or is ending).
    void join();

    // One pass and a whole run on the calling thread (the worker uses them; tests too).
    PassResult runPass();
    void run(bool continuous);

private:
    std::optional<QString> lineAt(int index) const;
    bool sleep(std::int64_t ms);
    void log(const QString& line);

    Ports m_ports;
    mutable std::mutex m_linesMutex;
    QStringList m_lines;
    std::atomic<bool> m_loggingDisabled{false};
    std::atomic<bool> m_continuous{false};
    std::atomic<bool> m_running{false};
    StopFlag m_stop;
    std::mutex m_endMutex;
    std::condition_variable m_ended;
    std::thread m_thread;
};
