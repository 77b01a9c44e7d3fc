/*
 * Implements a manual-reset event whose flag is guarded by one mutex and stays set until Reset.
 * WaitAny registers one shared Waiter with both events, sleeps on that Waiter's condition variable
 * while checking both flags, then unregisters it, so a Set on either event wakes it.
 */
#include "TransferEvent.h"

#include <algorithm>
#include <chrono>

void TransferEvent::Set()
{
    std::vector<std::shared_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
        // Copied so the waiters are notified after m_mutex is released: WaitAny holds a waiter's
        // mutex while IsSet takes m_mutex, so taking both here would deadlock.
        waiters = m_waiters;
    }
    m_cv.notify_all();
    // Taking the waiter's lock before notifying closes the gap between its check and its wait.
    for (const auto& waiter : waiters) {
        { std::lock_guard waiterLock(waiter->mutex); }
        waiter->cv.notify_all();
    }
}

void TransferEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool TransferEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool TransferEvent::Wait(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0) {
        m_cv.wait(lock, [this] { return m_set; });
        return true;
    }
    // With a predicate, wait_for returns the flag itself, so a Set landing right at the time-out
    // still gives true.
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

void TransferEvent::AddWaiter(const std::shared_ptr<Waiter>& waiter)
{
    std::lock_guard lock(m_mutex);
    m_waiters.push_back(waiter);
}

void TransferEvent::RemoveWaiter(const std::shared_ptr<Waiter>& waiter)
{
    std::lock_guard lock(m_mutex);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

int TransferEvent::WaitAny(TransferEvent& first, TransferEvent& second, int timeoutMs)
{
    auto waiter = std::make_shared<Waiter>();
    // Registered before the first check, so a Set that comes afterwards notifies this waiter, and
    // an earlier Set is seen by the first check.
    first.AddWaiter(waiter);
    second.AddWaiter(waiter);
    auto which = [&]() -> int {
        if (first.IsSet())
            return 0;
        if (second.IsSet())
            return 1;
        return -1;
    };
    int result;
    {
        std::unique_lock lock(waiter->mutex);
        if (timeoutMs < 0) {
            waiter->cv.wait(lock, [&] { return which() >= 0; });
        } else {
            waiter->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return which() >= 0; });
        }
        // Checked again so that first wins when both are set, and -1 is returned only when neither
        // was set at the time-out.
        result = which();
    }
    first.RemoveWaiter(waiter);
    second.RemoveWaiter(waiter);
    return result;
}
