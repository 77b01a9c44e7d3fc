/*
 * Links every Dorrin view to the host: each word leaves as 32 bits through the module's send
 * callback, frames the dongle answers go through SendExpecting, and showing a view announces the
 * 32-bit word length.
 */
#include "CDorrinBaseView.h"

#include "TemplateAModule.h"
#include "WordBits.h"

namespace {
constexpr int kWordBits = 32;
constexpr int kPlaceholderForm = 2021;
constexpr WordCode kLastFrameCode = 240; // codes above: outputs and watchdog frames, no SPI reply
} // namespace

CDorrinBaseView::CDorrinBaseView(QWidget* parent) : CDorrinBaseView(regrows::FormSpec::Empty(kPlaceholderForm), parent) {}

CDorrinBaseView::CDorrinBaseView(const regrows::FormSpec& spec, QWidget* parent)
    : CRegisterRowsView(spec, parent, kWordBits), m_hHostWnd(templatea::Module().HostWindow())
{
}

bool CDorrinBaseView::Send(std::uint32_t word, WordCode code)
{
    const SendWordFunction send = templatea::Module().SendFunction();
    // Before Init hands over the callback, nothing is sent and the caller gets false.
    if (!send)
        return false;
    const BitVector bits = WordBits::Of(word, kWordBits);
    return send(&bits, code);
}

bool CDorrinBaseView::SendFrame(std::uint32_t word) { return Send(word, kWordBits); }

bool CDorrinBaseView::SendWord(std::uint32_t word) { return SendIgnoringReply(word); }

bool CDorrinBaseView::SendCode(std::uint32_t word, WordCode code)
{
    // Code 0 and codes above 240, such as the 254/255 watchdog frames, draw no SPI reply, so none
    // is awaited; code 32, for example, goes through SendExpecting.
    if (code == 0 || code > kLastFrameCode)
        return Send(word, code);
    // Any other code clocks an SPI frame, which the dongle answers.
    return SendExpecting({}, [this, word, code] { return Send(word, code); });
}

void CDorrinBaseView::OnShowWindow(bool show)
{
    CRegisterRowsView::OnShowWindow(show);
    // The host's word length follows the view shown.
    if (show && m_hHostWnd)
        PostMessage(m_hHostWnd, WM_SET_WORD_FORMAT, kWordBits, 0);
}

void CDorrinBaseView::RecordStep(const QString& entry) { templatea::Module().SequenceSteps().append(entry); }
