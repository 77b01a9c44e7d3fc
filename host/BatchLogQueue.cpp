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

void BatchLogQueue::Line(const QString& line)
{
    const QByteArray text = line.toUtf8();
    std::lock_guard lock(m_mutex);
    addLocked(text.constData(), int(text.size()));
}

void BatchLogQueue::WordSent(std::uint64_t number, const std::uint8_t* bits, int count)
{
    if (!bits || count <= 0 || count > GenericLog::kMaxBits)
        return;
    std::lock_guard lock(m_mutex);
    m_lastWord = std::max(m_lastWord, number);
    if (!wordLogging())
        return;
    addWordLocked(bits, count, "Sent");
    if (number == 0)
        return;
    m_awaited.push_back(number);
    if (m_awaited.size() > kMaxAwaited)
        m_awaited.pop_front();
}

void BatchLogQueue::Replied(std::uint64_t number, const std::uint8_t* bits, int count)
{
    if (!bits || count <= 0 || count > GenericLog::kMaxBits)
        return;
    std::lock_guard lock(m_mutex);
    // Replies come in the order of their words, so a reply whose word is not known (the frame
    // fell too far behind to keep it) answers the oldest word still awaited.
    const auto answers = [number](std::deque<std::uint64_t>& awaited) {
        if (number == 0) {
            if (awaited.empty())
                return false;
            awaited.pop_front();
            return true;
        }
        // Words before this one that are still awaited lost their replies.
        while (!awaited.empty() && awaited.front() < number)
            awaited.pop_front();
        if (awaited.empty() || awaited.front() != number)
            return false;
        awaited.pop_front();
        return true;
    };
    // Both lists are walked for every reply, so neither keeps words already answered.
    const bool beforeClear = answers(m_awaitedBeforeClear);
    if (beforeClear || (number != 0 && number <= m_clearedUpTo))
        return; // its word went out before the Clear
    if (answers(m_awaited) || wordLogging())
        addWordLocked(bits, count, "Received");
}

void BatchLogQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    for (std::uint64_t number : m_awaited)
        m_awaitedBeforeClear.push_back(number);
    while (m_awaitedBeforeClear.size() > kMaxAwaited)
        m_awaitedBeforeClear.pop_front();
    m_awaited.clear();
    m_clearedUpTo = m_lastWord;
}

void BatchLogQueue::TakeAll(const std::function<void(const char* text, int length)>& take)
{
    // Not under the queue's lock: senders go on adding while the window takes. Clear comes
    // from the window's thread too, so it cannot fall between the lines taken and those shown.
    m_lines.takeAll(take);
}

bool BatchLogQueue::Empty() const
{
    return m_lines.empty();
}
