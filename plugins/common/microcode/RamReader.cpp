#include "RamReader.h"

#include "CoalescedRefresh.h"
#include "ReplyPump.h"

#include <QElapsedTimer>
#include <utility>

namespace microcode {

RamReader::RamReader(HandToHost send, LineSink lines, EndHandler ended, QObject* parent)
    : QObject(parent), m_send(std::move(send)), m_lines(std::move(lines)), m_ended(std::move(ended))
{
    // A precise timer: a coarse one may fire before the entry it guards has expired.
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);
    connect(&m_wait, &QTimer::timeout, this, &RamReader::OnWaitOver);
    m_awaited.SetLostReceiver([this](std::uint64_t tag, Awaited::Loss why) { OnLost(tag, why); });
}

void RamReader::Start(RamRead read, std::chrono::milliseconds wait)
{
    if (m_active)
        return;
    m_read = std::move(read);
    m_active = true;
    // The entry and the timer give a frame up alike.
    m_awaited.SetTimeout(wait);
    m_waitFor = wait;
    Advance();
}

void RamReader::Advance()
{
    if (m_advancing || !m_active)
        return;
    m_advancing = true;
    QElapsedTimer slice;
    slice.start();
    while (m_read.Running() && m_read.Next()) {
        // A host that answers at once would keep this loop going to the end: the event loop
        // (keys, painting) gets its turn once per screen refresh.
        if (slice.hasExpired(CoalescedRefresh::kIntervalMs)) {
            m_advancing = false;
            Continue();
            return;
        }
        const Frame frame = *m_read.Next();
        m_read.Expect();
        m_id = m_awaited.Send(++m_tag, [&] { return m_send(frame); });
        if (m_id == 0) {
            // Not sent (the host has told the user why): the read ends here, rather than count
            // the frame as unanswered and send the next.
            m_read.Unsent();
        } else if (m_read.Awaited()) {
            // The wait starts once the frame has gone out, as its entry's bound does.
            m_wait.start(int(m_waitFor.count()));
        }
        // The replies already queued, this frame's among them perhaps, as after every send.
        ReplyPump::Pump();
    }
    m_advancing = false;
    if (!m_read.Running())
        Finish();
}

void RamReader::Continue()
{
    if (m_advancing || m_continuePosted || !m_active)
        return;
    m_continuePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_continuePosted = false;
            Advance();
        },
        Qt::QueuedConnection);
}

void RamReader::Settle(const std::optional<DataRamListing::Line>& line)
{
    m_wait.stop();
    if (line && m_lines)
        m_lines(*line);
    Continue();
}

void RamReader::OnReply(const std::uint8_t* bits, std::size_t count)
{
    const auto tag = m_awaited.Take();
    if (tag && *tag == m_tag && m_read.Awaited())
        Settle(m_read.Answered(bits, count));
}

void RamReader::OnLost(std::uint64_t tag, Awaited::Loss why)
{
    if (tag == m_tag && m_read.Awaited())
        Settle(why == Awaited::Loss::Broken ? m_read.CutShort() : m_read.Missed());
}

void RamReader::OnWaitOver()
{
    if (!m_read.Awaited())
        return;
    // A frame that waited in the transport for its turn at the wire is waited for from its
    // write on.
    if (const auto left = m_awaited.Remaining(m_id); left && *left > std::chrono::milliseconds(0)) {
        m_wait.start(int(left->count()));
        return;
    }
    // Given up explicitly: whether or not its entry has expired by now, a reply that still
    // comes is nobody's.
    m_awaited.Withdraw(m_id);
    Settle(m_read.Missed());
}

void RamReader::Stop(RamRead::State why)
{
    if (!m_active || !m_read.Running())
        return;
    m_read.Stop(why);
    m_wait.stop();
    m_awaited.Clear();
    if (!m_advancing)
        Finish();
}

void RamReader::Finish()
{
    if (!m_active)
        return;
    m_active = false;
    m_wait.stop();
    m_awaited.Clear();
    if (m_ended)
        m_ended(m_read);
}

} // namespace microcode
