#pragma once

#include "PollTimer.h"

#include <functional>
#include <memory>

// Runs a view's polling step again and again on the interface thread, which is where the
// view's sends and replies live: the first step right after Start (behind what is already
// posted), every later one after the delay the step before asked for. One run at a time:
// Start while running changes nothing; Stop ends the run, and the next Start begins from the
// first step again. Nothing runs once the poller is stopped or gone.
class Poller
{
public:
    // Returns the milliseconds until the next step; a negative value ends the run.
    using Step = std::function<int()>;

    explicit Poller(Step step);
    ~Poller();
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;

    // False when a run is already going.
    bool Start();
    void Stop();
    bool Running() const { return m_running; }

    // Tests put in a timer they step themselves.
    void SetTimer(std::unique_ptr<PollTimer> timer);

private:
    void Run();

    Step m_step;
    std::unique_ptr<PollTimer> m_timer;
    bool m_running = false;
};
