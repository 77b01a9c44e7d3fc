#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// The longest the interface thread's event loop stood still while the meter ran: a 1 ms timer of
// the loop notes the gap between its ticks, however long a click, a reply's drawing or anything
// else held the loop. `onGap`, when given, hears every gap as well (in nanoseconds).
class LoopStallMeter
{
public:
    explicit LoopStallMeter(std::function<void(qint64 gapNs)> onGap = {}) : m_onGap(std::move(onGap))
    {
        m_clock.start();
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { Note(); });
    }

    void Start()
    {
        m_last = m_clock.nsecsElapsed();
        m_tick.start();
    }
    // The gap until now counts too: a stall that lasts until the meter stops is one.
    void Stop()
    {
        m_tick.stop();
        Note();
    }
    qint64 WorstNs() const { return m_worstNs; }

private:
    void Note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        m_worstNs = std::max(m_worstNs, gap);
        if (m_onGap)
            m_onGap(gap);
        m_last = now;
    }

    std::function<void(qint64)> m_onGap;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_worstNs = 0;
};

// Lets the interface thread's event loop run for `ms` milliseconds.
inline void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
