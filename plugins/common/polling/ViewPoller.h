#pragma once

#include "PollTimer.h"

#include <chrono>
#include <functional>
#include <memory>

// Repeats a command while a view is the active one: once at once on activation, then every
// period, until the view is deactivated or goes away. It runs on the interface thread's own
// timer, so it never touches the view from another thread, never holds the interface thread
// up, and nothing is sent once the poller is gone. A view keeps exactly one: activating it
// again while it runs changes nothing.
class ViewPoller
{
public:
    using Poll = std::function<void()>;
    static constexpr std::chrono::milliseconds kDefaultPeriod{500};

    explicit ViewPoller(Poll poll, std::chrono::milliseconds period = kDefaultPeriod);
    ~ViewPoller();
    ViewPoller(const ViewPoller&) = delete;
    ViewPoller& operator=(const ViewPoller&) = delete;

    void SetActive(bool active);
    bool Active() const { return m_active; }
    std::chrono::milliseconds Period() const { return m_period; }

    // Runs on `timer` from now on (tests); a running poll moves over to it.
    void SetTimer(std::unique_ptr<PollTimer> timer);

private:
    void StartTimer();

    Poll m_poll;
    std::chrono::milliseconds m_period;
    std::unique_ptr<PollTimer> m_timer;
    bool m_active = false;
};
