/*
 * Ties a poll callback to the view being active: activation sends one poll at once and arms the
 * timer with the period; deactivation stops the timer.
 */
#include "ViewPoller.h"

ViewPoller::ViewPoller(Poll poll, std::chrono::milliseconds period)
    : m_poll(std::move(poll)), m_period(period), m_timer(std::make_unique<PollTimer>())
{
}

ViewPoller::~ViewPoller() { m_timer->Stop(); }

void ViewPoller::SetActive(bool active)
{
    // Repeated calls with the same state do nothing, so activating twice sends no extra poll.
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_timer->Stop();
        return;
    }
    StartTimer();
    // The first poll goes out at once, the next one a period later.
    if (m_poll)
        m_poll();
}

void ViewPoller::SetTimer(std::unique_ptr<PollTimer> timer)
{
    if (!timer)
        return;
    m_timer->Stop();
    m_timer = std::move(timer);
    if (m_active)
        StartTimer();
}

void ViewPoller::StartTimer()
{
    m_timer->Start(m_period, [this] {
        if (m_active && m_poll)
            m_poll();
    });
}
