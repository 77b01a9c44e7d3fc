/*
 * Runs a pass over and over on one std::thread that shares a stop flag with the owner. m_running
 * is cleared under m_mutex and announced through m_ended, which tells stop() when the loop has
 * ended; join then reaps the thread.
 */
#include "GenericRepeatWorker.h"

#include "WireWait.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

GenericRepeatWorker::~GenericRepeatWorker()
{
    stop();
}

void GenericRepeatWorker::start(Pass pass, std::function<void()> finished)
{
    // Stopping first joins any earlier thread before m_thread is reassigned. m_running is set
    // before the thread starts, so isRunning is true at once.
    stop();
    m_stop.clear();
    m_running = true;
    m_thread = std::thread([this, pass = std::move(pass), finished = std::move(finished)] {
        {
            // A stop ends a wait for the wire too: the worker writes nothing after it.
            const WireWait::Worker worker([this] { return m_stop.stopRequested(); });
            do {
                if (!pass(m_stop))
                    break;
            } while (!m_stop.stopRequested());
        }
        {
            // Cleared under the lock so that stop's wait cannot miss the notify; `finished` runs
            // after this, when isRunning is already false.
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_ended.notify_all();
        if (finished)
            finished();
    });
}

void GenericRepeatWorker::requestStop()
{
    m_stop.requestStop();
}

void GenericRepeatWorker::stop()
{
    m_stop.requestStop();
    if (!m_thread.joinable())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // On the interface thread it waits in 10 ms slices while processing events other than user
    // input; on any other thread it joins at once.
    if (app && QThread::currentThread() == app->thread()) {
        std::unique_lock lock(m_mutex);
        while (m_running) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            lock.lock();
            m_ended.wait_for(lock, std::chrono::milliseconds(10), [this] { return !m_running; });
        }
    }
    join();
}

void GenericRepeatWorker::join()
{
    if (m_thread.joinable())
        m_thread.join();
}
