#pragma once

#include "UserNotifier.h"

#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// A notifier for tests: records every request and answers from a script instead of showing
// windows. Thread-safe, so workers may call it while the test thread inspects it.
class TAMBOR_API RecordingNotifier : public UserNotifier
{
public:
    enum class Kind { MessageBox, TimedNotice, OpenFile, SaveFile };
    struct Entry
    {
        Kind kind;
        QString text;    // message text, or dialog caption
        QString caption; // message caption, or directory / suggested path
        NoticeIcon icon = NoticeIcon::None;
        NoticeButtons buttons = NoticeButtons::Ok;
        int ms = 0;
    };

    RecordingNotifier();
    ~RecordingNotifier() override;

    NoticeResult messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                            const QString& caption) override;
    void timedNotice(const QString& text, const QString& caption, int ms) override;
    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) override;

    // Answers given in order to message boxes that no standing answer below covers; once
    // used up, the default answer is given (Ok, or Yes for Yes/No boxes). Only for boxes whose
    // order the test fixes: a box that may come at any moment (a time-out, a worker's failure)
    // would take the answer meant for another.
    void queueAnswer(NoticeResult answer);
    // The answer to every message box whose text contains `textPart`, however many come and
    // whenever they come. The first matching one set wins; they stay until the notifier goes,
    // through clear() too.
    void answerWhenAsked(const QString& textPart, NoticeResult answer);
    // File names given in order to file dialogs; once used up, "" (cancelled).
    void queueFileName(const QString& path);

    std::vector<Entry> entries() const;
    QStringList texts() const; // texts of message boxes and timed notices, in order
    int count() const;
    // Forgets what was recorded and what was queued; standing answers stay.
    void clear();
    // Waits until at least n entries were recorded; false on time-out.
    bool waitForCount(int n, int timeoutMs) const;

private:
    void record(Entry entry);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Entry> m_entries;
    std::deque<NoticeResult> m_answers;
    std::vector<std::pair<QString, NoticeResult>> m_standingAnswers;
    std::deque<QString> m_fileNames;
};

// Installs a notifier for the life of a scope (tests), restoring the previous one.
class TAMBOR_API ScopedNotifier
{
public:
    explicit ScopedNotifier(UserNotifier* notifier);
    ~ScopedNotifier();
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    UserNotifier* m_previous;
};
