#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Manual-reset event of a transfer buffer. WaitAny waits for the first of two events, the
// case of a wait for a transfer that a caller's own event may interrupt.
class TransferEvent
{
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // timeoutMs < 0 waits for ever; false on time-out.
    bool Wait(int timeoutMs);
    // 0 or 1: which event was set (the first when both are); -1 on time-out.
    static int WaitAny(TransferEvent& first, TransferEvent& second, int timeoutMs);

private:
    struct Waiter
    {
        std::mutex mutex;
        std::condition_variable cv;
    };
    void AddWaiter(const std::shared_ptr<Waiter>& waiter);
    void RemoveWaiter(const std::shared_ptr<Waiter>& waiter);

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
    std::vector<std::shared_ptr<Waiter>> m_waiters;
};
