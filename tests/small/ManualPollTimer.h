#pragma once

#include "PollTimer.h"

#include <functional>

// A poller's clock that tests step by hand: Fire() makes the call that is due, as if its
// time had come; Delay() tells how long the poller asked to wait for it.
class ManualPollTimer : public PollTimer
{
public:
    void Start(int ms, std::function<void()> due) override
    {
        m_delay = ms;
        m_due = std::move(due);
    }
    void Stop() override { m_due = nullptr; }
    bool Active() const override { return bool(m_due); }

    int Delay() const { return m_delay; }
    // False when nothing is due.
    bool Fire()
    {
        if (!m_due)
            return false;
        auto due = std::move(m_due);
        m_due = nullptr;
        due();
        return true;
    }

private:
    std::function<void()> m_due;
    int m_delay = -1;
};
