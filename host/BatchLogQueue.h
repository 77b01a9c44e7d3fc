#pragma once

#include "GenericLogHandOff.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

// The batch session log's lines on their way to the window, in the order they happened. The
// runner's lines, the words that pass the frame and their replies enter here on the thread
// that makes them, as they happen (a word as it goes out, whichever view sent it; a reply as
// the reader takes it in), so however late the window takes them it shows them in the order
// of the wire: a batch line, the word it sent, the next batch line, each reply where it came.
// Whether a word is logged is decided as it goes out, and its reply follows that word's lot,
// also when it comes after the run ended. Clear drops everything that happened before it,
// replies to earlier words included.
class BatchLogQueue
{
public:
    // Keeps at most this many logged words whose reply has not been handled (a dongle that
    // stopped answering must not make the list grow for the length of a run). A window far
    // behind a fast run has as many replies waiting for it, each in an event much larger than
    // its number here: the bound is for the dongle that never answers, not for a slow window.
    static constexpr std::size_t kMaxAwaited = std::size_t(1) << 20;

    // Asked on the adding thread whenever a line comes to an empty queue: the owner then has
    // the window take the lines.
    void SetWake(std::function<void()> wake);
    // Whether words are logged now (the word log is on and a continuous run goes on).
    void SetWordLogging(std::function<bool()> on);

    // A line of the runner.
    void Line(const QString& line);
    // A word going out, `number` its place on the wire (0: none known); any thread.
    void WordSent(std::uint64_t number, const std::uint8_t* bits, int count);
    // A reply as it comes in, `number` that of the word it answers (0: none proven); any thread.
    void Replied(std::uint64_t number, const std::uint8_t* bits, int count);
    // Drops the lines waiting and the replies of the words already out.
    void Clear();

    // Hands every waiting line, in order, to `take`, and empties the queue.
    void TakeAll(const std::function<void(const char* text, int length)>& take);
    bool Empty() const;

private:
    bool wordLogging() const;
    void addLocked(const char* text, int length);
    void addWordLocked(const std::uint8_t* bits, int count, const char* suffix);

    mutable std::mutex m_mutex;
    GenericLogHandOff m_lines;
    std::function<void()> m_wake;
    std::function<bool()> m_wordLogging;
    std::deque<std::uint64_t> m_awaited; // logged words whose reply has not come, in wire order
    std::deque<std::uint64_t> m_awaitedBeforeClear; // the same, of the words before a Clear
    std::uint64_t m_lastWord = 0;        // the last word seen going out
    std::uint64_t m_clearedUpTo = 0;     // replies to words up to this one came before a Clear
};
