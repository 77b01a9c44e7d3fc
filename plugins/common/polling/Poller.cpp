#include "Poller.h"

Poller::Poller(Step step) : m_step(std::move(step)), m_timer(std::make_unique<PollTimer>()) {}

Poller::~Poller() { Stop(); }

bool Poller::Start()
{
    if (m_running)
        return false;
    m_running = true;
    m_timer->Start(0, [this] { Run(); });
    return true;
}

void Poller::Stop()
{
    m_running = false;
    m_timer->Stop();
}

void Poller::SetTimer(std::unique_ptr<PollTimer> timer)
{
    const bool running = m_running;
    Stop();
    m_timer = std::move(timer);
    if (running)
        Start();
}

void Poller::Run()
{
    if (!m_running)
        return;
    const int next = m_step();
    // The step may have stopped the run (its view was hidden meanwhile), or stopped and
    // started it again, which armed the timer already.
    if (!m_running || m_timer->Active())
        return;
    if (next < 0) {
        m_running = false;
        return;
    }
    m_timer->Start(next, [this] { Run(); });
}
