/*
 * Runs the batch lines on a worker thread and handles how that worker is started, stopped and
 * joined. start sets m_running and spawns a thread that calls run, which repeats runPass while the
 * run is continuous. runPass fetches each line by index under the lines mutex, checks the stop
 * flag and the dongle before every line, then parses the line and acts on it. requestStop clears
 * m_continuous and raises the stop flag. The worker then clears m_running under m_endMutex, wakes
 * the waiters and finally calls the finished callback.
 */
#include "CBatchRunner.h"

#include "BatchLine.h"
#include "HostServices.h"
#include "UserNotifier.h"
#include "WireWait.h"

#include <chrono>

namespace {
const char* const kNotOperational =
    "The USB SPI dongle is not operational.  The batch command will now stop.";
const char* const kPaused = "SPI routine paused.  Click OK to continue, or click Cancel to stop.";
const char* const kBadUnits = "There was a problem converting the wait command units.";
const char* const kBadValue =
    "There was a problem converting the wait command value.  The wait time must be a number of "
    "zero or more.";

// Dongle state 0 is the operational dongle; a failed last send counts as not operational.
bool operational(const HostServices& host)
{
    return host.DongleState() == 0 && !host.SendFailed();
}
} // namespace

CBatchRunner::CBatchRunner(Ports ports) : m_ports(std::move(ports)) {}

CBatchRunner::~CBatchRunner()
{
    stopAndJoin();
}

void CBatchRunner::setLines(const QStringList& lines)
{
    std::lock_guard lock(m_linesMutex);
    m_lines = lines;
}

QStringList CBatchRunner::lines() const
{
    std::lock_guard lock(m_linesMutex);
    return m_lines;
}

void CBatchRunner::setLoggingDisabled(bool disabled)
{
    m_loggingDisabled = disabled;
}

void CBatchRunner::setQuickCommandLookup(QuickCommandLookup lookup)
{
    if (!m_running)
        m_ports.quickCommand = std::move(lookup);
}

bool CBatchRunner::start(bool continuous)
{
    if (m_running)
        return false;
    // Reaps a previous worker that has ended but was not joined; assigning a new thread to a still
    // joinable std::thread would call std::terminate.
    join();
    // Clears a stop left over from the last run so the new run does not end at its first line.
    m_stop.clear();
    m_continuous = continuous;
    // Set before the thread exists, so a second start in between sees a running worker and returns
    // false.
    m_running = true;
    m_thread = std::thread([this, continuous] {
        {
            // A stop ends a wait for the wire too: the run writes nothing after it.
            const WireWait::Worker worker([this] { return m_stop.stopRequested(); });
            run(continuous);
        }
        {
            // Cleared under the same mutex the waiters use, so the predicate in waitUntilEnded
            // cannot miss the notification.
            std::lock_guard lock(m_endMutex);
            m_running = false;
        }
        m_ended.notify_all();
        // Told after the state has changed, so the receiver sees an ended run.
        if (m_ports.finished)
            m_ports.finished();
    });
    return true;
}

void CBatchRunner::requestStop()
{
    // Cleared first, so run's loop starts no further pass even if the stop flag is seen late.
    m_continuous = false;
    m_stop.requestStop();
}

bool CBatchRunner::waitUntilEnded(int ms)
{
    std::unique_lock lock(m_endMutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_running.load(); });
}

void CBatchRunner::stopAndJoin(const std::function<void()>& pump)
{
    requestStop();
    // With a pump it waits in 20 ms slices and pumps between them; without one it loops in 1 s
    // slices until the worker ends.
    while (!waitUntilEnded(pump ? 20 : 1000)) {
        if (pump)
            pump();
    }
    join();
}

void CBatchRunner::join()
{
    // Skips a join from the worker's own thread, since a thread cannot join itself.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

std::optional<QString> CBatchRunner::lineAt(int index) const
{
    std::lock_guard lock(m_linesMutex);
    // An index past the end ends the pass, so a list shortened by an edit mid-pass ends that pass
    // early.
    if (index < 0 || index >= m_lines.size())
        return std::nullopt;
    return m_lines[index];
}

bool CBatchRunner::sleep(std::int64_t ms)
{
    if (m_ports.sleep)
        return m_ports.sleep(ms) || m_stop.stopRequested();
    return m_stop.waitFor(ms);
}

void CBatchRunner::log(const QString& line)
{
    if (!m_loggingDisabled && m_ports.log)
        m_ports.log(line);
}

CBatchRunner::PassResult CBatchRunner::runPass()
{
    PassResult result;
    HostServices* host = m_ports.host ? m_ports.host : HostServices::instance();
    if (!host || !m_ports.quickCommand) {
        // Without a host or a lookup nothing can run, so run's loop must not try another pass.
        m_continuous = false;
        result.end = PassEnd::EndRun;
        return result;
    }
    auto endRun = [this, &result](const char* message) {
        if (message)
            userNotifier().message(QString::fromLatin1(message));
        m_continuous = false;
        result.end = PassEnd::EndRun;
        return result;
    };

    for (int i = 0;; ++i) {
        const std::optional<QString> line = lineAt(i); // counted again for every line
        if (!line)
            break;
        if (m_stop.stopRequested()) {
            result.end = PassEnd::Stopped;
            return result;
        }
        // Checked before each line, so a send that failed on the previous line ends the run here.
        if (!operational(*host))
            return endRun(kNotOperational);

        const BatchStep step = BatchLine::parse(*line);
        switch (step.kind) {
        case BatchStep::Kind::Pause: {
            log(*line);
            ++result.executed;
            // The worker blocks here until the user answers.
            const NoticeResult answer = userNotifier().messageBox(
                QString::fromLatin1(kPaused), NoticeIcon::Exclamation, NoticeButtons::OkCancel,
                UserNotifier::defaultCaption());
            if (answer == NoticeResult::Cancel)
                return endRun(nullptr);
            break;
        }
        case BatchStep::Kind::Wait:
            // Repeating the message on every pass would lock the user out of Stop: the run ends.
            if (step.waitStatus == BatchStep::WaitStatus::BadUnits)
                return endRun(kBadUnits);
            if (step.waitStatus == BatchStep::WaitStatus::BadValue)
                return endRun(kBadValue);
            log(*line);
            ++result.executed;
            if (sleep(step.waitMs)) {
                result.end = PassEnd::Stopped;
                return result;
            }
            break;
        case BatchStep::Kind::Set:
            log(*line);
            ++result.executed;
            // The outputs-only frame goes out even when the line changes nothing.
            if (step.level >= 0 && step.output >= 0) {
                // Output 3 gives bit 0x8: level 1 sends value 0x8 with mask 0x8, and level 0 sends
                // value 0 with mask 0x8.
                const std::uint32_t bit = 1u << step.output;
                host->SetDigitalOutputs(step.level ? bit : 0u, bit);
            } else {
                host->SendDigitalOutputs();
            }
            break;
        case BatchStep::Kind::QuickCommand: {
            const std::optional<BitVector> bits = m_ports.quickCommand(step.name);
            // The element count is the word code: only frame lengths may go out, never a
            // count that would read as an output or watchdog code.
            if (!bits || bits->empty() || bits->size() > 144)
                break;
            log(*line);
            ++result.executed;
            // A failed send shows its own message; the check before the next line ends the run.
            host->SendHostWord(*bits, WordCode(bits->size()));
            break;
        }
        case BatchStep::Kind::Ignored:
            break;
        }
    }
    return result;
}

void CBatchRunner::run(bool continuous)
{
    m_continuous = continuous;
    for (;;) {
        const PassResult pass = runPass();
        // A single run stops after its first pass; any pass that ends early or is stopped ends a
        // continuous run.
        if (pass.end != PassEnd::Completed || !m_continuous || m_stop.stopRequested())
            break;
        // A continuous run of an empty list executes 0 lines per pass, so it rests 10 ms between
        // passes.
        if (pass.executed == 0 && sleep(kIdleRestMs))
            break;
        // A stop may have cleared the flag during the rest.
        if (!m_continuous)
            break;
    }
    // Reset so continuousRun() reports false once the run has returned, however it ended.
    m_continuous = false;
}
