#include "SequenceRunner.h"

#include "SequenceFile.h"

namespace templatea {

SequenceRunner::SequenceRunner()
{
    m_wait = [](std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::chrono::milliseconds timeout,
                const std::function<bool()>& done) { cv.wait_for(lock, timeout, done); };
}

SequenceRunner::~SequenceRunner() { StopAndJoin(); }

bool SequenceRunner::IsModeStep(const QString& name)
{
    // Written by other devices of the family; here they send nothing and wait for nothing.
    static const char* const names[] = {"Goto Reset Mode", "Goto Init Mode", "Goto Flash Mode", "Reset SG Inputs",
                                        "Assert Safeb Pin"};
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool SequenceRunner::Start(std::vector<Step> steps)
{
    if (m_running.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
    m_thread = std::thread([this, s = std::move(steps)]() mutable { Run(std::move(s)); });
    return true;
}

void SequenceRunner::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
}

void SequenceRunner::StopAndJoin(const std::function<void()>& idle)
{
    Stop();
    if (!m_thread.joinable())
        return;
    // The worker may be inside a host call that needs the interface thread; keep serving it.
    if (idle) {
        while (m_running.load()) {
            idle();
            std::unique_lock lock(m_mutex);
            m_cv.wait_for(lock, std::chrono::milliseconds(10), [this] { return !m_running.load(); });
        }
    }
    m_thread.join();
}

int SequenceRunner::ExpectedRow() const
{
    std::lock_guard lock(m_mutex);
    return m_expectRow;
}

bool SequenceRunner::OnReply(std::uint32_t word)
{
    int row;
    {
        std::lock_guard lock(m_mutex);
        if (m_expectRow < 0)
            return false;
        row = m_expectRow;
        m_expectRow = -1;
        m_replied = true;
    }
    if (m_callbacks.response)
        m_callbacks.response(row, QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper());
    m_cv.notify_all();
    return true;
}

void SequenceRunner::WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    std::unique_lock lock(m_mutex);
    if (done())
        return;
    m_wait(lock, m_cv, timeout, done);
}

bool SequenceRunner::RunPass(const std::vector<Step>& steps)
{
    if (m_callbacks.passStarted)
        m_callbacks.passStarted();
    for (int i = 0; i < int(steps.size()) && !m_stop; ++i) {
        const Step& step = steps[i];
        if (m_callbacks.rowStarted)
            m_callbacks.rowStarted(i);
        if (step.name == QLatin1String("Wait")) {
            const std::uint32_t ms = SequenceFile::ParseUnsigned32(step.value, 10);
            WaitFor(std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
        } else if (step.name == QLatin1String("Set Data 0 High")) {
            if (m_callbacks.sendCode)
                m_callbacks.sendCode(253);
        } else if (step.name == QLatin1String("Set Data 0 Low")) {
            if (m_callbacks.sendCode)
                m_callbacks.sendCode(252);
        } else if (IsModeStep(step.name)) {
            // nothing to send
        } else {
            const std::uint32_t word = SequenceFile::ParseUnsigned32(step.value, 16);
            {
                std::lock_guard lock(m_mutex);
                m_expectRow = i;
                m_replied = false;
            }
            const bool ok = m_callbacks.sendWord && m_callbacks.sendWord(word);
            if (!ok) {
                std::lock_guard lock(m_mutex);
                m_expectRow = -1;
                return false;
            }
            WaitFor(kReplyTimeout, [this] { return m_replied || m_stop.load(); });
            std::lock_guard lock(m_mutex);
            m_expectRow = -1; // a reply after the time-out belongs to no step
        }
    }
    return true;
}

void SequenceRunner::Run(std::vector<Step> steps)
{
    bool failed = false;
    do {
        if (!RunPass(steps)) {
            failed = true;
            m_loop = false;
            break;
        }
    } while (m_loop && !m_stop && !steps.empty());
    // Over before it is reported: whoever hears of the end may refresh or start again at once.
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_cv.notify_all();
    if (m_callbacks.finished)
        m_callbacks.finished(failed);
}

} // namespace templatea
