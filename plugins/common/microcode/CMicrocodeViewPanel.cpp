#include "CMicrocodeViewPanel.h"

#include "CMicrocodeBaseView.h"

#include <QEventLoop>
#include <QTimer>

using namespace microcode;

CMicrocodeViewPanel::CMicrocodeViewPanel(CMicrocodeBaseView* view)
    : QWidget(view), m_view(view), m_replyWaitMs(int(replies::ReplyBounds::kRamFrame.count()))
{
}

void CMicrocodeViewPanel::SetBusy(bool busy)
{
    m_busy = busy;
    m_view->Replies().SetShared(busy);
    EnableActions(!busy);
}

void CMicrocodeViewPanel::SetReplyWait(int ms)
{
    m_replyWaitMs = ms;
    // The frames' own bound, which the wire keeps too, is the wait.
    m_view->Replies().SetTimeout(std::chrono::milliseconds(ms));
}

bool CMicrocodeViewPanel::SendFrame(std::uint32_t value, int bits)
{
    return bits == 32 ? m_view->SendWord32(value) : m_view->SendWord(value);
}

bool CMicrocodeViewPanel::WaitForReplies()
{
    MicrocodeReplyState& replies = m_view->Replies();
    const std::uint64_t lostBefore = replies.Lost();
    if (m_view->OutstandingReplies() > 0 && !WireWait::HeldRunStopped()) {
        // Ended early by the last reply owed (OnSpiData), or by the program's end.
        QEventLoop loop;
        m_waiting = &loop;
        RunWithoutInput(loop, m_replyWaitMs);
        m_waiting = nullptr;
    }
    // What has not come by now is not waited for any longer; it counts as lost.
    if (m_view->OutstandingReplies() > 0)
        replies.Forget();
    return replies.Lost() == lostBefore;
}

void CMicrocodeViewPanel::RunWithoutInput(QEventLoop& loop, int ms)
{
    // The deadline is a timer of this scope: a single-shot timer left behind would call into
    // this plug-in after the host has unloaded it.
    QTimer deadline;
    deadline.setSingleShot(true);
    // Not early, as a coarse timer may be: the bound is the bound.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(ms);
    // In a download the program's end stops the wait too.
    QTimer stop;
    if (WireWait::InHeldRun()) {
        QObject::connect(&stop, &QTimer::timeout, &loop, [&loop] {
            if (WireWait::HeldRunStopped())
                loop.quit();
        });
        stop.start(kStopLookMs);
    }
    if (!WireWait::HeldRunStopped())
        loop.exec(WireWait::WaitingFlags());
}

void CMicrocodeViewPanel::OnShow(bool shown)
{
    if (!shown && m_waiting)
        m_waiting->quit();
}

void CMicrocodeViewPanel::OnSpiData(WPARAM, LPARAM)
{
    if (m_waiting && m_view->OutstandingReplies() == 0)
        m_waiting->quit();
}
