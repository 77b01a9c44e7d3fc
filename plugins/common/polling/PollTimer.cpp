/*
 * Calls a stored callback once after a delay: a single-shot QTimer for positive delays, a queued
 * call for zero or less; Stop invalidates pending calls.
 */
#include "PollTimer.h"

PollTimer::PollTimer()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Copied first, so the callback may call Start and replace m_due while running.
        if (auto due = m_due)
            due();
    });
}

PollTimer::~PollTimer() = default;

void PollTimer::Start(int ms, std::function<void()> due)
{
    Stop();
    m_due = std::move(due);
    if (ms > 0) {
        m_timer.start(ms);
        return;
    }
    // Queued behind what is already posted, in order, on this object's thread.
    m_posted = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            // A Stop or newer Start since posting bumped the generation.
            if (generation != m_generation || !m_posted)
                return;
            m_posted = false;
            if (auto due = m_due)
                due();
        },
        Qt::QueuedConnection);
}

void PollTimer::Stop()
{
    ++m_generation;
    m_posted = false;
    m_timer.stop();
}

bool PollTimer::Active() const { return m_posted || m_timer.isActive(); }
