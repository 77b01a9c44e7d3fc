#include "CSmallBaseView.h"

#include "ReplyPump.h"
#include "SmallModule.h"
#include "WordBits.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

CSmallBaseView::CSmallBaseView(const Format& format, QWidget* parent)
    : CFormView(parent),
      m_hHostWnd(SmallModule::HostWindow()),
      m_replyBits(format.replySize, 0),
      m_format(format)
{
}

CSmallBaseView::~CSmallBaseView() = default;

bool CSmallBaseView::SendWord(std::uint32_t word, int readTag)
{
    return SendWord(word, readTag, {}) != 0;
}

WireLedger::Key CSmallBaseView::SendWord(std::uint32_t word, int readTag, WireLedger::TurnRule turn)
{
    const BitVector bits = WordBits::Of(word, 32);
    // Owed before the call (the reply may be handled while the host is still sending); only a
    // frame that went out is answered.
    const WireLedger::Key key = m_awaited.Send(
        readTag,
        [&] {
            SendWordFunction send = SmallModule::SendFunction();
            return send && send(&bits, m_format.frameLength);
        },
        turn);
    if (!turn.holdForNext)
        PumpOneMessage();
    return key;
}

void CSmallBaseView::PumpOneMessage()
{
    // Inside a reply's handling a pump would hand the next reply over before this one is
    // done with; it comes in its turn.
    if (!m_dispatching)
        ReplyPump::Pump();
}

void CSmallBaseView::WaitProcessingEvents(int ms)
{
    if (!ReplyPump::OnInterfaceThread()) {
        QThread::msleep(std::max(0, ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CSmallBaseView::OnShowWindow(bool show)
{
    if (!show) {
        // Replies to what this view sent now go to another view.
        m_awaited.Clear();
        return;
    }
    // The host normally runs the set-up before the first show; make sure it has happened.
    InitialUpdate();
    m_replyBits.resize(m_format.replySize, 0);
    if (m_hHostWnd)
        PostMessage(m_hHostWnd, WM_SET_WORD_FORMAT, m_format.formatBits, m_format.spiType);
}

LRESULT CSmallBaseView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    const SmallReplyDispatch::Action action = SmallReplyDispatch::Classify(m_format.variant, wParam, bytes);
    using Kind = SmallReplyDispatch::Action::Kind;
    switch (action.kind) {
    case Kind::Reply: {
        std::copy_n(bytes, std::min(action.count, m_replyBits.size()), m_replyBits.begin());
        const bool outerDispatching = m_dispatching;
        const int outerTag = m_replyTag;
        m_dispatching = true;
        m_replyTag = m_awaited.Take().value_or(kNoRead);
        PaintReply();
        m_replyTag = outerTag;
        m_dispatching = outerDispatching;
        break;
    }
    case Kind::Adc:
        OnAdcValue(action.adc);
        break;
    case Kind::Input:
        OnDigitalInput(action.input);
        break;
    case Kind::Nothing:
        break;
    }
    return 0;
}
