#pragma once

#include "FrameworkApi.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Keeps a display that follows the SPI traffic to at most one change per screen refresh. The
// owner keeps the latest state itself and calls Schedule() for each change; `apply` then puts
// that state on the widgets once, kIntervalMs after the first change since the last time, so
// a burst of words ends on its last word without a repaint for every frame in between.
class TAMBOR_API CoalescedRefresh : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 16; // one refresh of a 60 Hz screen

    explicit CoalescedRefresh(std::function<void()> apply, QObject* parent = nullptr);

    // A change is waiting; the timer runs unless it already does.
    void Schedule();
    // Applies a waiting change now (tests, and readers that need the widgets current).
    void Flush();
    // Drops a waiting change (the state it would show was thrown away).
    void Cancel();
    bool Pending() const { return m_timer.isActive(); }

private:
    std::function<void()> m_apply;
    QTimer m_timer;
};
