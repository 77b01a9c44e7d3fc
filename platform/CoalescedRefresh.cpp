/*
 * A single-shot timer that starts only when idle: the first Schedule of a burst fixes when apply
 * runs, later ones add nothing, and Flush applies early only if a change waits.
 */
#include "CoalescedRefresh.h"

CoalescedRefresh::CoalescedRefresh(std::function<void()> apply, QObject* parent)
    : QObject(parent), m_apply(std::move(apply))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_apply(); });
}

void CoalescedRefresh::Schedule()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void CoalescedRefresh::Flush()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_apply();
}

void CoalescedRefresh::Cancel()
{
    m_timer.stop();
}
