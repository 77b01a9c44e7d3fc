#pragma once

#include "FrameworkApi.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The stop request of a worker thread. Workers wait through it instead of sleeping, so a
// stop takes effect at once, also in the middle of a long wait.
class TAMBOR_API StopFlag
{
public:
    void requestStop();
    void clear();
    bool stopRequested() const;
    // Waits up to `ms` milliseconds; returns true when a stop was requested (early or not).
    bool waitFor(std::int64_t ms);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
};
