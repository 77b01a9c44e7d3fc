/*
 * Stands in for the real notifier: every request is stored as an Entry under one mutex. Answers
 * come first from standing rules matched on the text, then from a queue used in order, then from a
 * default. A test queues answers and file names beforehand and reads the entries afterwards, or
 * blocks in waitForCount until a worker has added them. ScopedNotifier installs such a notifier
 * for one scope.
 */
#include "RecordingNotifier.h"

#include <algorithm>
#include <chrono>

RecordingNotifier::RecordingNotifier() = default;
RecordingNotifier::~RecordingNotifier() = default;

void RecordingNotifier::record(Entry entry)
{
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    // The notification comes after the lock is released, so a thread waking in waitForCount does
    // not find the mutex still held.
    m_changed.notify_all();
}

NoticeResult RecordingNotifier::messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                                           const QString& caption)
{
    // When nothing is scripted the answer is Yes for the Yes/No boxes and Ok for every other
    // button set.
    NoticeResult answer = (buttons == NoticeButtons::YesNo || buttons == NoticeButtons::YesNoCancel)
                              ? NoticeResult::Yes
                              : NoticeResult::Ok;
    {
        std::lock_guard lock(m_mutex);
        const auto standing = std::find_if(m_standingAnswers.begin(), m_standingAnswers.end(),
                                           [&](const auto& rule) { return text.contains(rule.first); });
        // A standing answer leaves the queue untouched, so queued answers stay for the boxes no
        // rule matches.
        if (standing != m_standingAnswers.end()) {
            answer = standing->second;
        } else if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
    }
    // The entry is recorded after the lock's scope ends, since record takes the same non-recursive
    // mutex.
    record({Kind::MessageBox, text, caption, icon, buttons, 0});
    return answer;
}

void RecordingNotifier::timedNotice(const QString& text, const QString& caption, int ms)
{
    record({Kind::TimedNotice, text, caption, NoticeIcon::Information, NoticeButtons::Ok, ms});
}

QString RecordingNotifier::openFileName(const QString& caption, const QString& directory, const QString&)
{
    QString path;
    {
        std::lock_guard lock(m_mutex);
        if (!m_fileNames.empty()) {
            path = m_fileNames.front();
            m_fileNames.pop_front();
        }
    }
    // The dialog's caption goes into Entry::text and the directory into Entry::caption; the filter
    // is not recorded.
    record({Kind::OpenFile, caption, directory, NoticeIcon::None, NoticeButtons::Ok, 0});
    return path;
}

QString RecordingNotifier::saveFileName(const QString& caption, const QString& suggestedPath, const QString&)
{
    QString path;
    {
        std::lock_guard lock(m_mutex);
        if (!m_fileNames.empty()) {
            path = m_fileNames.front();
            m_fileNames.pop_front();
        }
    }
    record({Kind::SaveFile, caption, suggestedPath, NoticeIcon::None, NoticeButtons::Ok, 0});
    return path;
}

void RecordingNotifier::queueAnswer(NoticeResult answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

void RecordingNotifier::answerWhenAsked(const QString& textPart, NoticeResult answer)
{
    std::lock_guard lock(m_mutex);
    m_standingAnswers.emplace_back(textPart, answer);
}

void RecordingNotifier::queueFileName(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_fileNames.push_back(path);
}

std::vector<RecordingNotifier::Entry> RecordingNotifier::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QStringList RecordingNotifier::texts() const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.kind == Kind::MessageBox || e.kind == Kind::TimedNotice)
            out << e.text;
    return out;
}

int RecordingNotifier::count() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

void RecordingNotifier::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_answers.clear();
    m_fileNames.clear();
}

bool RecordingNotifier::waitForCount(int n, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked before any wait, so a count already reached returns true at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return static_cast<int>(m_entries.size()) >= n; });
}

ScopedNotifier::ScopedNotifier(UserNotifier* notifier) : m_previous(&UserNotifier::instance())
{
    UserNotifier::setInstance(notifier);
}

ScopedNotifier::~ScopedNotifier()
{
    UserNotifier::setInstance(m_previous);
}
