#include "PollTimer.h"

PollTimer::PollTimer()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_tick)
            m_tick();
    });
}

PollTimer::~PollTimer() = default;

void PollTimer::Start(std::chrono::milliseconds period, Tick tick)
{
    m_tick = std::move(tick);
    m_timer.start(period);
}

void PollTimer::Stop()
{
    m_timer.stop();
    m_tick = nullptr;
}

bool PollTimer::Running() const { return m_timer.isActive(); }
