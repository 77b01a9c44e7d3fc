/*
 * A flag guarded by a mutex, with a condition variable. Set raises the flag and wakes one waiter
 * or all of them, by mode. Wait blocks until the flag is raised and, in auto-reset mode, lowers it
 * again under the lock, so only one waiter passes per Set.
 */
#include "SyncEvent.h"

#include <chrono>

SyncEvent::SyncEvent(Mode mode, bool initiallySet) : m_mode(mode), m_set(initiallySet) {}

void SyncEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    if (m_mode == Mode::AutoReset)
        m_cv.notify_one();
    else
        m_cv.notify_all();
}

void SyncEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool SyncEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool SyncEvent::Wait(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0)
        m_cv.wait(lock, [this] { return m_set; });
    else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; }))
        return false;
    if (m_mode == Mode::AutoReset)
        m_set = false;
    return true;
}
