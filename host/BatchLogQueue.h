#pragma once

#include "GenericLog.h"
#include "GenericLogHandOff.h"
#include "ReplyTap.h"
#include "WordTap.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The batch session log's lines on their way to the window, in the order they happened. The
// runner's lines, the words that pass the frame and their replies enter here on the thread
// that makes them, as they happen (a word as it goes out, whichever view sent it; a reply as
// the reader takes it in), so however late the window takes them it shows them in the order
// of the wire: a batch line, the word it sent, the next batch line, each reply where it came.
// Whether a word is logged is decided as it goes out, and its reply follows that word's lot,
// also when it comes after the run ended. A word whose write fails is not logged, and nothing
// waits for its reply. Clear drops everything that happened before it, replies to earlier
// words included. While no word is logged and none awaits its reply, the writer and the reader
// pay nothing for the taps but a look at a flag.
class BatchLogQueue : public WordTap, public ReplyTap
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
    // Whether words are logged now (the word log is on and a continuous run goes on). Asked
    // without the queue's lock for every word: it must only read flags. Set before the taps are
    // told of the queue, cleared after they no longer are.
    void SetWordLogging(std::function<bool()> on);

    // A line of the runner.
    void Line(const QString& line);
    // WordTap: a word going out, `number` its place on the wire (0: none known); any thread.
    bool WantsWords() const override;
    void WordSent(std::uint64_t number, const std::uint8_t* bits, std::size_t count) override;
    void WordWritten(std::uint64_t number, bool written) override;
    // ReplyTap: a reply as it comes in; any thread.
    bool WantsReplies() const override;
    void Replied(std::uint64_t number, std::uint64_t mark, const std::uint8_t* bits, int count) override;
    // Drops the lines waiting and the replies of the words already out.
    void Clear();

    // Hands every waiting line, in order, to `take`, and empties the queue.
    void TakeAll(const std::function<void(const char* text, int length)>& take);
    bool Empty() const;

private:
    bool wordLogging() const;
    // A line in its place: behind a word whose write has not ended, else for the window.
    void addLocked(const char* text, int length);
    void addWordLocked(const std::uint8_t* bits, int count, const char* suffix);
    void awaitedChanged();
    // The word being written: its write ended (`written`) or failed.
    void endWritingLocked(bool written);

    mutable std::mutex m_mutex;
    GenericLogHandOff m_lines;
    std::function<void()> m_wake;
    std::function<bool()> m_wordLogging;
    std::deque<std::uint64_t> m_awaited; // logged words whose reply has not come, in wire order
    std::atomic<bool> m_awaiting{false}; // m_awaited is not empty
    std::atomic<std::uint64_t> m_lastWord{0}; // the last word seen going out
    std::uint64_t m_clearedUpTo = 0;     // words up to this one went out before a Clear
    // The word being written, its Sent line kept until its write has ended, and the lines that
    // came meanwhile (its reply among them).
    std::optional<std::uint64_t> m_writing;
    std::array<char, GenericLog::kMaxLineLength> m_sentLine{};
    int m_sentLength = 0;
    GenericLogHandOff m_held;
};
