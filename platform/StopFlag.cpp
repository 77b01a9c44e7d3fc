#include "StopFlag.h"

#include <algorithm>

void StopFlag::requestStop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
}

void StopFlag::clear()
{
    std::lock_guard lock(m_mutex);
    m_stop = false;
}

bool StopFlag::stopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stop;
}

bool StopFlag::waitFor(std::int64_t ms)
{
    std::unique_lock lock(m_mutex);
    // Waited a day at a time: the clock counts in nanoseconds, and a deadline many years
    // ahead would overflow it and end the wait at once.
    constexpr std::int64_t kStep = std::int64_t(24) * 3600 * 1000;
    while (ms > 0 && !m_stop) {
        const std::int64_t step = std::min(ms, kStep);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(step);
        if (m_cv.wait_until(lock, deadline, [this] { return m_stop; }))
            return true;
        ms -= step;
    }
    return m_stop;
}
