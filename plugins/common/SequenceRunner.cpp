/*
 * Runs a list of named steps on one worker thread, pass after pass while looping is on, and
 * matches each sent frame with the reply that completes it. Start launches Run, which calls
 * RunPass once per pass. RunPass handles each step, and word and mode steps go through
 * SendAndAwait, which stores a ticket and a row under m_mutex and sleeps on m_cv. Replies come in
 * from other threads through OnReply, OnResult and OnLost; these end in Deliver or clear the
 * expectation themselves, then notify m_cv. Stop sets m_stop under the same mutex so that every
 * wait sees it, and Run clears m_running before the finished callback so that a new run can start
 * at once.
 */
#include "SequenceRunner.h"

#include "SequenceFile.h"
#include "WireWait.h"

namespace templatea {

namespace {
// Formats a reply word as eight upper-case hex digits with leading zeros, so 0xAB becomes
// "000000AB".
QString HexWord(std::uint32_t word) { return QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper(); }
} // namespace

SequenceRunner::SequenceRunner()
{
    // The default wait sleeps on the condition variable until `done` holds or the timeout passes;
    // SetWaitFunction replaces it.
    m_wait = [](std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::chrono::milliseconds timeout,
                const std::function<bool()>& done) { cv.wait_for(lock, timeout, done); };
}

// With no idle function this stops the run and joins the thread straight away.
SequenceRunner::~SequenceRunner() { StopAndJoin(); }

QStringList SequenceRunner::DefaultModeSteps()
{
    // Written by other devices of the family; here they send nothing and wait for nothing.
    return {QStringLiteral("Goto Reset Mode"), QStringLiteral("Goto Init Mode"), QStringLiteral("Goto Flash Mode"),
            QStringLiteral("Reset SG Inputs"), QStringLiteral("Assert Safeb Pin")};
}

bool SequenceRunner::Start(std::vector<Step> steps)
{
    // exchange makes the check and the claim one step, so two concurrent calls cannot both start a
    // run.
    if (m_running.exchange(true))
        return false;
    // A finished run clears m_running while its thread may still be in the finished callback, so
    // the thread is joined before the member is reassigned; assigning to a joinable std::thread
    // calls std::terminate.
    if (m_thread.joinable())
        m_thread.join();
    // Reset before the new thread exists, so the new run does not see the previous Stop.
    m_stop = false;
    m_thread = std::thread([this, s = std::move(steps)]() mutable { Run(std::move(s)); });
    return true;
}

void SequenceRunner::Stop()
{
    {
        // Set under the mutex so that a waiter that has just checked its predicate cannot miss the
        // change and sleep through the notice.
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
        // Run clears m_running under m_mutex and then notifies, so this loop ends within about 10
        // ms of the worker finishing, with idle called on each turn.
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

int SequenceRunner::AwaitedTicket() const
{
    std::lock_guard lock(m_mutex);
    // The ticket is reported only while a row is expected; at any other time the result is 0.
    return m_expectRow >= 0 ? m_ticket : 0;
}

// Ticket 0 makes Deliver accept the reply for whichever step is waiting.
bool SequenceRunner::OnReply(std::uint32_t word) { return Deliver(0, HexWord(word), true); }

bool SequenceRunner::OnReply(int ticket, std::uint32_t word)
{
    // Ticket 0 is refused here, so a ticketed reply never lands on some other step.
    return ticket != 0 && Deliver(ticket, HexWord(word), true);
}

bool SequenceRunner::OnLost(int ticket)
{
    {
        std::lock_guard lock(m_mutex);
        // Either nothing is being waited for, or the ticket names an earlier step.
        if (m_expectRow < 0 || (ticket != 0 && ticket != m_ticket))
            return false;
        m_expectRow = -1;
        // Marking the step replied ends the wait in SendAndAwait. m_resultFailed stays false and
        // no response goes out, so the step passes with an empty row.
        m_replied = true;
    }
    m_cv.notify_all();
    return true;
}

bool SequenceRunner::OnResult(int ticket, const QString& text, bool sent)
{
    // Refusing ticket 0 ties each mode-step outcome to one step; with `sent` false the step fails
    // and RunPass ends the pass with SendFailed.
    return ticket != 0 && Deliver(ticket, text, sent);
}

bool SequenceRunner::Deliver(int ticket, const QString& text, bool sent)
{
    int row;
    {
        std::lock_guard lock(m_mutex);
        if (m_expectRow < 0 || (ticket != 0 && ticket != m_ticket)) {
            // Not this step's: yet a wait for owed replies may be over now.
            m_cv.notify_all();
            return false;
        }
        // The row is copied before the expectation is cleared, so the callback below still knows
        // which row to write.
        row = m_expectRow;
        m_expectRow = -1;
        m_replied = true;
        // SendAndAwait reads this after its wait; a failed result turns the step into a send
        // failure.
        m_resultFailed = !sent;
    }
    // The callback runs outside the lock, so it can call ExpectedRow or other locked members
    // without blocking on this non-recursive mutex.
    if (sent && m_callbacks.response)
        m_callbacks.response(row, text);
    m_cv.notify_all();
    return true;
}

void SequenceRunner::Wake()
{
    // Through the lock: a waiter that has just found nothing changed is asleep before the notice.
    {
        std::lock_guard lock(m_mutex);
    }
    m_cv.notify_all();
}

void SequenceRunner::WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    std::unique_lock lock(m_mutex);
    // When the condition already holds, the wait function is never called, so a test wait function
    // only runs when there is something to wait for.
    if (done())
        return;
    m_wait(lock, m_cv, timeout, done);
}

bool SequenceRunner::SendAndAwait(int row, const std::function<bool(int ticket)>& send)
{
    // A stopped run reports success here; the loop condition in RunPass then ends the pass without
    // a send failure.
    if (m_stop)
        return true;
    int ticket;
    {
        std::lock_guard lock(m_mutex);
        // Tickets start at 1 and stay positive, so 0 keeps meaning none.
        if (++m_nextTicket <= 0)
            m_nextTicket = 1;
        ticket = m_nextTicket;
        m_ticket = ticket;
        // The expectation is set before send runs, so a reply that arrives while send is still
        // returning already finds its step.
        m_expectRow = row;
        m_replied = false;
        m_resultFailed = false;
    }
    // Called without the lock, because the reply path locks the same mutex.
    const bool sent = send(ticket);
    // An unsent frame is not waited for. If kReplyTimeout passes with no reply, m_replied stays
    // false but the step still succeeds and its row stays empty.
    if (sent)
        WaitFor(kReplyTimeout, [this] { return m_replied || m_stop.load(); });
    std::lock_guard lock(m_mutex);
    // A reply after the time-out belongs to no step.
    m_expectRow = -1;
    m_ticket = 0;
    // True when the frame was sent and no OnResult reported a failed frame; a time-out or an
    // OnLost counts as success.
    return sent && !m_resultFailed;
}

SequenceRunner::PassEnd SequenceRunner::RunPass(const std::vector<Step>& steps)
{
    if (m_callbacks.passStarted)
        m_callbacks.passStarted();
    // Reports a value that the strict rules reject in its own row; the caller then skips the step
    // without sending anything.
    const auto refuse = [this](int row, const QString& what, const QString& value) {
        if (m_callbacks.response)
            m_callbacks.response(row, QStringLiteral("Invalid %1: \"%2\"").arg(what, value));
    };
    bool acted = false; // a pass that sends nothing and waits for nothing would only spin
    // A stop ends the pass before the next step starts.
    for (int i = 0; i < int(steps.size()) && !m_stop; ++i) {
        const Step& step = steps[i];
        if (m_callbacks.rowStarted)
            m_callbacks.rowStarted(i);
        bool whole = false;
        if (step.name == QLatin1String("Wait")) {
            const std::uint32_t ms = SequenceFile::ParseUnsigned32(step.value, 10, &whole);
            if (m_rules.strictValues && !whole) {
                refuse(i, QStringLiteral("wait time"), step.value);
                continue;
            }
            // A zero wait does not count as work: a sequence made only of "Wait 0" steps ends Idle
            // after one pass, even with looping on.
            acted = acted || ms > 0;
            // Only a stop cuts this wait short; Wake has no effect here because the predicate
            // ignores replies.
            WaitFor(std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
        } else if (m_rules.dataSteps && step.name == QLatin1String("Set Data 0 High")) {
            // Data steps send a code and wait for no reply.
            if (m_callbacks.sendCode)
                m_callbacks.sendCode(253);
            acted = true;
        } else if (m_rules.dataSteps && step.name == QLatin1String("Set Data 0 Low")) {
            if (m_callbacks.sendCode)
                m_callbacks.sendCode(252);
            acted = true;
        } else if (m_rules.modeSteps.contains(step.name)) {
            // With no modeStep callback the step does nothing and does not count as work.
            if (!m_callbacks.modeStep)
                continue;
            acted = true;
            if (!SendAndAwait(i, [this, &step](int ticket) { return m_callbacks.modeStep(step.name, ticket); }))
                return PassEnd::SendFailed;
        } else {
            const std::uint32_t word = SequenceFile::ParseUnsigned32(step.value, 16, &whole);
            if (m_rules.strictValues && !whole) {
                refuse(i, QStringLiteral("value"), step.value);
                continue;
            }
            acted = true;
            // sendStepWord is used when it is set. With neither callback set, the send counts as
            // failed and the pass ends with SendFailed.
            const bool sent = SendAndAwait(i, [this, word](int ticket) {
                if (m_callbacks.sendStepWord)
                    return m_callbacks.sendStepWord(word, ticket);
                return m_callbacks.sendWord && m_callbacks.sendWord(word);
            });
            if (!sent)
                return PassEnd::SendFailed;
        }
    }
    // Idle tells Run that looping would only repeat a pass that did nothing.
    return acted ? PassEnd::Done : PassEnd::Idle;
}

void SequenceRunner::Run(std::vector<Step> steps)
{
    // A stop ends a wait for the wire too: the runner writes nothing after it.
    const WireWait::Worker worker([this] { return m_stop.load(); });
    bool failed = false;
    for (;;) {
        const PassEnd end = RunPass(steps);
        // Checked first, so a failure caused by Stop is not reported as a failed send.
        if (end == PassEnd::SendFailed && m_stop)
            break; // not sent because it was stopped
        if (end == PassEnd::SendFailed) {
            failed = true;
            // A real send failure also turns looping off, so Loop() reads false afterwards.
            m_loop = false;
            break;
        }
        if (end == PassEnd::Idle || !m_loop || m_stop)
            break;
    }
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
