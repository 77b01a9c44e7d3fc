#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// The clock a ViewPoller runs on: a repeating timer of the interface thread. Tests put a
// timer of their own in its place and fire it by hand.
class PollTimer
{
public:
    using Tick = std::function<void()>;

    PollTimer();
    virtual ~PollTimer();
    PollTimer(const PollTimer&) = delete;
    PollTimer& operator=(const PollTimer&) = delete;

    // Calls `tick` every `period` until Stop; a running timer starts over.
    virtual void Start(std::chrono::milliseconds period, Tick tick);
    virtual void Stop();
    virtual bool Running() const;

private:
    QTimer m_timer;
    Tick m_tick;
};
