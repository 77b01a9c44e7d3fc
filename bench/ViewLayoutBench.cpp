// What a user waits for when a register view opens or the window is dragged to another size,
// in the real program with the Dorrin plug-in on the simulated dongle: a view of captioned bit
// cells ("Read All Flags", whose rows wrap and fit their captions to the width they get) beside
// a plain register view ("Init"). Each step is timed from the switch or the resize until the
// window has settled and been drawn, in the interface thread's own processor time (all the
// work is done there, and so the figures hold on a machine busy with other work).
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "SimulatedDongle.h"

#include <QAbstractEventDispatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

const QString kDevice = QStringLiteral("Dorrin");
const QString kViews[] = {QStringLiteral("Init"), QStringLiteral("Read All Flags")};

// Until the event loop has nothing left to do: a change travels up one widget per pass (cell,
// row, form, view, stack, scroll area), the view area fits the view in passes of its own, and
// the window is drawn last.
void settle()
{
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    for (int pass = 0, quiet = 0; pass < 200 && quiet < 2; ++pass)
        quiet = events->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
}

// The program with the Dorrin plug-in, its window shown at the usual size with `group` open;
// runs `run` with the frame and returns, or skips the benchmark when something is missing.
template <class Run>
void WithDorrin(benchmark::State& state, const QString& group, Run run)
{
    OnePlugInProgram program;
    if (!program.Start(QStringLiteral(TAMBOR_PLUGIN_DIR), kDevice, state))
        return;
    CMainFrame* frame = program.app.GetMainFrame();
    frame->resize(1280, 820);
    // Both views made and laid out once, so that a step measures showing a view again, as a
    // user switching between them sees it, not creating it.
    for (const QString& view : kViews) {
        if (!frame->ShowDeviceView(kDevice, view)) {
            state.SkipWithError(qPrintable(QStringLiteral("no %1 view (is Zelkor%2.so built?)").arg(view, kDevice)));
            return;
        }
        settle();
    }
    frame->ShowDeviceView(kDevice, group);
    settle();
    if (frame->size() != QSize(1280, 820)) {
        state.SkipWithError("the window did not take the usual size");
        return;
    }
    run(frame);
    program.app.ExitInstance();
}

double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs `step` and settles; returns the processor time that took. Kept out of line, so that a
// profiler can count the timed steps alone (valgrind --toggle-collect='*timedStep*').
template <class Step>
[[gnu::noinline]] double timedStep(Step step)
{
    const double start = threadSeconds();
    step();
    settle();
    return threadSeconds() - start;
}

// Read All Flags shown, then Init, in turn: the time is that of both switches, and each is
// counted on its own (to_flags_ms, to_init_ms), side by side under the same load.
void ViewSwitch(benchmark::State& state)
{
    WithDorrin(state, kViews[0], [&](CMainFrame* frame) {
        double toFlags = 0;
        double toInit = 0;
        for (auto _ : state) {
            const double flags = timedStep([&] { frame->ShowDeviceView(kDevice, kViews[1]); });
            const double init = timedStep([&] { frame->ShowDeviceView(kDevice, kViews[0]); });
            toFlags += flags;
            toInit += init;
            state.SetIterationTime(flags + init);
        }
        const auto perSwitch = [&](double seconds) {
            return benchmark::Counter(seconds * 1e3 / double(state.iterations()));
        };
        state.counters["to_flags_ms"] = perSwitch(toFlags);
        state.counters["to_init_ms"] = perSwitch(toInit);
    });
}
BENCHMARK(ViewSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of a drag from 1280x820 to 1024x700 and back, 2 pixels wide at a time, with the view
// of state.range(0) shown (0 = Init, 1 = Read All Flags): every step is a size the view has not
// had just before.
void WindowResize(benchmark::State& state)
{
    std::vector<QSize> drag;
    for (int w = 1280; w > 1024; w -= 2)
        drag.emplace_back(w, 700 + (w - 1024) * 120 / 256);
    for (int w = 1024; w < 1280; w += 2)
        drag.emplace_back(w, 700 + (w - 1024) * 120 / 256);
    WithDorrin(state, kViews[state.range(0)], [&](CMainFrame* frame) {
        std::size_t step = 0;
        for (auto _ : state)
            state.SetIterationTime(timedStep([&] { frame->resize(drag[step++ % drag.size()]); }));
    });
}
BENCHMARK(WindowResize)->DenseRange(0, 1)->ArgName("flags")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
