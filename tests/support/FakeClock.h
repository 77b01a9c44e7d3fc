#pragma once

#include <atomic>
#include <chrono>
#include <functional>

// A clock that stands still until the test moves it, for the queues that age what they hold.
// A thread that waits on the queue reads it while the test moves it.
struct FakeClock
{
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    class Now
    {
    public:
        operator TimePoint() const { return TimePoint(Duration(m_ticks.load())); }
        Now& operator=(TimePoint t)
        {
            m_ticks = t.time_since_epoch().count();
            return *this;
        }
        template <class Rep, class Period>
        Now& operator+=(std::chrono::duration<Rep, Period> d)
        {
            m_ticks += std::chrono::duration_cast<Duration>(d).count();
            return *this;
        }

    private:
        std::atomic<Duration::rep> m_ticks{0};
    };

    Now now;
    std::function<TimePoint()> Fn()
    {
        return [this] { return TimePoint(now); };
    }
};
