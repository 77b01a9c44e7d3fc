#pragma once

#include "StopFlag.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread that repeats a pass until the pass says no or a stop is requested: the
// continuous send and the continuous ADC reading of the "Single Command" view. The pass runs
// at least once and never touches widgets; `finished` is called on the worker when it ends
// (the owner posts from there). The owner stops and joins it before going away.
class GenericRepeatWorker
{
public:
    // Returns false to end the loop. The stop flag is for interruptible waits inside a pass.
    using Pass = std::function<bool(StopFlag& stop)>;

    GenericRepeatWorker() = default;
    ~GenericRepeatWorker();
    GenericRepeatWorker(const GenericRepeatWorker&) = delete;
    GenericRepeatWorker& operator=(const GenericRepeatWorker&) = delete;

    // Starts a new run; a previous run is stopped and joined first, so one runs at a time.
    void start(Pass pass, std::function<void()> finished = {});
    // Asks the loop to end after the pass under way (waits inside the pass end at once).
    void requestStop();
    // Requests a stop and joins. On the interface thread it keeps processing events while it
    // waits, so a worker waiting for a message box or a cross-thread call can still finish.
    void stop();
    // True from start until the loop has ended.
    bool isRunning() const { return m_running.load(); }

private:
    void join();

    StopFlag m_stop;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::mutex m_mutex;
    std::condition_variable m_ended;
};
