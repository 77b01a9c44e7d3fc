/*
 * A mutex-guarded boolean with a condition variable: requestStop sets it and wakes every waiter,
 * clear re-arms it, and waitFor returns early once it is set.
 */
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
    // A zero or negative wait only reports the current state.
    if (ms <= 0)
        return m_stop;
    // Split very long waits so the deadline arithmetic cannot overflow.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::min<std::int64_t>(ms, std::int64_t(1) << 40));
    return m_cv.wait_until(lock, deadline, [this] { return m_stop; });
}
