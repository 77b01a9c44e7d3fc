// The session log list alone, as a user meets it in a long log: a repaint with a very long line
// in sight, the memory and time a line costs, a letter typed that no line starts with, and Ctrl+C
// of many picked lines. Only the list's lines, keys and repaints are used, so any two builds of
// it compare.
#include "GenericLog.h"
#include "GenericLogView.h"
#include "ResidentMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QTest>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// A list of 600 x 400 pixels on the (off-screen) screen.
std::unique_ptr<GenericLogView> ShownLog()
{
    auto log = std::make_unique<GenericLogView>();
    log->resize(600, 400);
    log->show();
    if (!QTest::qWaitForWindowExposed(log.get()))
        std::fputs("the list did not come on the screen\n", stderr);
    return log;
}

void CatchUp(GenericLogView& log)
{
    while (log.RefreshPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

// `count` word lines as a continuous send logs them, 16-bit words sent and received in turn.
void AppendWords(GenericLogView& log, long count)
{
    char text[GenericLog::kMaxLineLength];
    std::array<std::uint8_t, 16> bits{};
    for (long i = 0; i < count; ++i) {
        for (std::size_t bit = 0; bit < bits.size(); ++bit)
            bits[bit] = (i >> (bit % 8)) & 1;
        log.appendLine(text, GenericLog::formatLine(16, bits.data(), i % 2 ? "Received" : "Sent", text));
    }
}

// A repaint of the list with a line of state.range(0) characters in sight (words and spaces),
// scrolled to its start.
void RepaintALongLine(benchmark::State& state)
{
    const auto log = ShownLog();
    const QString words = QStringLiteral("Set Data 3 High, then read the status word back; ");
    log->appendLine(QStringLiteral("Reset"));
    log->appendLine(words.repeated(int(state.range(0) / words.size()) + 1).left(int(state.range(0))));
    log->appendLine(QStringLiteral("0xA5 Sent"));
    CatchUp(*log);
    for (auto _ : state)
        log->viewport()->repaint();
}
BENCHMARK(RepaintALongLine)->Arg(100000)->ArgName("chars")->Unit(benchmark::kMillisecond);

// state.range(0) word lines added to a list on the screen, as fast as they come, the list
// catching up at its refreshes: the time a line costs, and the resident memory it keeps. Run one
// case per process for the memory figure.
void WordLines(benchmark::State& state)
{
    const auto log = ShownLog();
    CatchUp(*log);
    double grown = 0;
    for (auto _ : state) {
        log->clear();
        CatchUp(*log);
        const double before = ResidentBytes();
        AppendWords(*log, state.range(0));
        CatchUp(*log);
        grown = ResidentBytes() - before;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes_per_line"] = grown / double(state.range(0));
}
BENCHMARK(WordLines)->Arg(10000000)->ArgName("lines")->Iterations(1)->Unit(benchmark::kMillisecond);

// A list of `count` word lines, caught up, with the keyboard focus.
std::unique_ptr<GenericLogView> FocusedLogOfWords(long count)
{
    auto log = ShownLog();
    AppendWords(*log, count);
    CatchUp(*log);
    log->setFocus();
    return log;
}

// A letter typed that no line starts with, in a log of state.range(0) word lines: every line is
// looked at.
void LetterNoLineStartsWith(benchmark::State& state)
{
    const auto log = FocusedLogOfWords(state.range(0));
    QTest::keyClick(log.get(), Qt::Key_Home);
    // Every key a search of its own.
    const int interval = QGuiApplication::styleHints()->keyboardInputInterval();
    QGuiApplication::styleHints()->setKeyboardInputInterval(-1);
    for (auto _ : state)
        QTest::keyClick(log.get(), Qt::Key_Q);
    QGuiApplication::styleHints()->setKeyboardInputInterval(interval);
}
BENCHMARK(LetterNoLineStartsWith)->Arg(10000000)->ArgName("lines")->Unit(benchmark::kMillisecond);

// Ctrl+C of state.range(0) lines picked with Ctrl+A: the time until the text is on the clipboard.
void CopyPickedLines(benchmark::State& state)
{
    const auto log = FocusedLogOfWords(state.range(0));
    QTest::keySequence(log.get(), QKeySequence::SelectAll);
    for (auto _ : state) {
        QTest::keySequence(log.get(), QKeySequence::Copy);
        state.PauseTiming();
        QApplication::clipboard()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyPickedLines)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMillisecond);

} // namespace
