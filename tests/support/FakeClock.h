#pragma once

#include <chrono>
#include <functional>

// A clock that stands still until the test moves it, for the queues that age what they hold.
struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    std::function<std::chrono::steady_clock::time_point()> Fn()
    {
        return [this] { return now; };
    }
};
