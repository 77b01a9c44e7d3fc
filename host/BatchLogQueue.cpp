#include "BatchLogQueue.h"

#include "GenericLog.h"

#include <algorithm>

void BatchLogQueue::SetWake(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void BatchLogQueue::SetWordLogging(std::function<bool()> on)
{
    std::lock_guard lock(m_mutex);
    m_wordLogging = std::move(on);
}

bool BatchLogQueue::wordLogging() const
{
    return m_wordLogging && m_wordLogging();
}

void BatchLogQueue::addLocked(const char* text, int length)
{
    if (m_writing) {
        // Behind the word being written: they go to the window once its write has ended.
        m_held.add(text, length);
        return;
    }
    // The wake is asked under the lock, so an owner that goes away (and clears it) is never
    // asked afterwards.
    if (m_lines.add(text, length) && m_wake)
        m_wake();
}

void BatchLogQueue::addWordLocked(const std::uint8_t* bits, int count, const char* suffix)
{
    char line[GenericLog::kMaxLineLength];
    addLocked(line, GenericLog::formatLine(count, bits, suffix, line));
}

void BatchLogQueue::awaitedChanged()
{
    m_awaiting.store(!m_awaited.empty(), std::memory_order_relaxed);
}

void BatchLogQueue::Line(const QString& line)
{
    const QByteArray text = line.toUtf8();
    std::lock_guard lock(m_mutex);
    addLocked(text.constData(), int(text.size()));
}

bool BatchLogQueue::WantsWords() const
{
    return wordLogging();
}

void BatchLogQueue::WordSent(std::uint64_t number, const std::uint8_t* bits, std::size_t count)
{
    // Clear must know every word that went out before it, logged or not.
    m_lastWord.store(number, std::memory_order_relaxed);
    if (!bits || count == 0 || count > std::size_t(GenericLog::kMaxBits) || !wordLogging())
        return;
    std::lock_guard lock(m_mutex);
    if (m_writing)
        endWritingLocked(true);
    // Its line waits for the end of its write; what comes meanwhile waits behind it.
    m_sentLength = GenericLog::formatLine(int(count), bits, "Sent", m_sentLine.data());
    m_writing = number;
    if (number == 0)
        return;
    m_awaited.push_back(number);
    if (m_awaited.size() > kMaxAwaited)
        m_awaited.pop_front();
    awaitedChanged();
}

void BatchLogQueue::WordWritten(std::uint64_t number, bool written)
{
    std::lock_guard lock(m_mutex);
    if (m_writing && *m_writing == number)
        endWritingLocked(written);
}

void BatchLogQueue::endWritingLocked(bool written)
{
    const std::uint64_t number = *m_writing;
    m_writing.reset();
    if (written) {
        addLocked(m_sentLine.data(), m_sentLength);
    } else if (number != 0 && !m_awaited.empty() && m_awaited.back() == number) {
        // Never on the wire: no Sent line, and no reply to wait for.
        m_awaited.pop_back();
        awaitedChanged();
    }
    m_held.takeAll([this](const char* text, int length) { addLocked(text, length); });
}

bool BatchLogQueue::WantsReplies() const
{
    return m_awaiting.load(std::memory_order_relaxed) || wordLogging();
}

void BatchLogQueue::Replied(std::uint64_t number, std::uint64_t mark, const std::uint8_t* bits, int count)
{
    if (!bits || count <= 0 || count > GenericLog::kMaxBits)
        return;
    std::lock_guard lock(m_mutex);
    if (number == 0) {
        // Nobody's reply answers no word awaited. One that came while only words of before a
        // Clear had gone out is theirs, whatever it is.
        if (mark > m_clearedUpTo && wordLogging())
            addWordLocked(bits, count, "Received");
        return;
    }
    if (number <= m_clearedUpTo)
        return; // its word went out before the Clear
    // Replies come in the order of their words: the words before this one that are still
    // awaited lost their replies.
    while (!m_awaited.empty() && m_awaited.front() < number)
        m_awaited.pop_front();
    const bool awaited = !m_awaited.empty() && m_awaited.front() == number;
    if (awaited)
        m_awaited.pop_front();
    awaitedChanged();
    if (awaited || wordLogging())
        addWordLocked(bits, count, "Received");
}

void BatchLogQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    // A word being written went out before the click: its line goes too, and what waited
    // behind it.
    m_writing.reset();
    m_held.clear();
    m_awaited.clear();
    awaitedChanged();
    m_clearedUpTo = m_lastWord.load(std::memory_order_relaxed);
}

void BatchLogQueue::TakeAll(const std::function<void(const char* text, int length)>& take)
{
    // Not under the queue's lock: senders go on adding while the window takes. Clear comes
    // from the window's thread too, so it cannot fall between the lines taken and those shown.
    m_lines.takeAll(take);
}

bool BatchLogQueue::Empty() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.empty() && !m_writing;
}
