#include "ReplyPump.h"

#include "CoalescedRefresh.h"
#include "WindowMessage.h"
#include "WireWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool ReplyPump::OnInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ReplyPump::Pump()
{
    if (!OnInterfaceThread())
        return;
    // What a send waits for: the replies and word-sent notices already posted, in order.
    QCoreApplication::sendPostedEvents(nullptr, WindowMessage::eventType());
    // The rest of the event loop (the screen, timers, requests of workers) once per screen
    // refresh rather than once per frame: a long run of words keeps the window alive without
    // the price of a pass through the event loop for every word.
    static QElapsedTimer sinceLoop;
    if (!sinceLoop.isValid() || sinceLoop.hasExpired(CoalescedRefresh::kIntervalMs)) {
        sinceLoop.start();
        // User input stays out (in a download by the run itself, which lets a request to close
        // the window in).
        QCoreApplication::processEvents(WireWait::WaitingFlags());
    }
}
