#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The clock of a Poller: calls back once, `ms` after Start. A delay of 0 calls back after the
// events already posted (a view's word format, say), never inside Start itself. Tests derive
// from it to step a poller by hand.
class PollTimer : public QObject
{
    Q_OBJECT
public:
    PollTimer();
    ~PollTimer() override;

    // Replaces a call still due.
    virtual void Start(int ms, std::function<void()> due);
    virtual void Stop();
    virtual bool Active() const;

private:
    QTimer m_timer;
    std::function<void()> m_due;
    // Tells a zero-delay call that was posted before a Stop or a newer Start to do nothing.
    unsigned m_generation = 0;
    bool m_posted = false;
};
