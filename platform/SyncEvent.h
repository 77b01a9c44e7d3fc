#pragma once

#include "FrameworkApi.h"

#include <condition_variable>
#include <mutex>

// An event object that threads wait on: auto-reset (one waiter is released and the event
// clears itself) or manual-reset (stays set until Reset).
class TAMBOR_API SyncEvent
{
public:
    enum class Mode { AutoReset, ManualReset };

    explicit SyncEvent(Mode mode = Mode::AutoReset, bool initiallySet = false);

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until set; timeoutMs < 0 waits for ever. False on time-out.
    bool Wait(int timeoutMs = -1);

private:
    const Mode m_mode;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set;
};
