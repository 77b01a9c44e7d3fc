#include "CBase24View.h"

#include "Gate24Frame.h"
#include "Gate24Module.h"
#include "UserNotifier.h"

#include <algorithm>

using gate24::Module;

CBase24View::CBase24View(const Gate24Profile& profile, const regrows::FormSpec& form, QWidget* parent)
    : CRegisterRowsView(form, parent, kReplyBits),
      m_hHostWnd(Module().HostWindow()),
      m_readPending(form.rows.size(), 0),
      m_profile(&profile),
      m_owner(Module().Replies().NewId())
{
}

CBase24View::~CBase24View() = default;

// ---- Sending ----------------------------------------------------------------------------------

bool CBase24View::SendFrames(const std::vector<std::uint32_t>& words, bool zeroSecondCrc,
                             Gate24ReplyTracker::Frame frame)
{
    return SendFrames(words, zeroSecondCrc, std::move(frame), {}) != 0;
}

WireLedger::Key CBase24View::SendFrames(const std::vector<std::uint32_t>& words, bool zeroSecondCrc,
                                        Gate24ReplyTracker::Frame frame, WireLedger::TurnRule turn)
{
    SendWordFunction send = Module().SendFunction();
    if (!send || words.empty())
        return 0;
    const BitVector bits = words.size() == 1 ? gate24::FrameBits(words[0]) : gate24::ChainBits(words, zeroSecondCrc);
    const auto code = WordCode(gate24::kFrameBits * words.size());
    frame.owner = m_owner;
    frame.word = gate24::FrameAt(bits, 0);
    frame.frames = int(words.size());
    // Owed before the send, which gives the word its number. No events are pumped here: a
    // reply is handled when the event loop delivers it, never inside the handler that sent
    // the frame.
    return Module().Replies().Send(frame, [&] { return send(&bits, code); }, turn);
}

bool CBase24View::SendWord(std::uint32_t word) { return SendFrames({word}, false, {}); }

bool CBase24View::SendWords2(std::uint32_t w1, std::uint32_t w2) { return SendChain({w1, w2}); }

bool CBase24View::SendWords3(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) { return SendChain({w1, w2, w3}); }

bool CBase24View::SendWords4(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4)
{
    return SendChain({w1, w2, w3, w4});
}

bool CBase24View::SendWords6(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4,
                             std::uint32_t w5, std::uint32_t w6)
{
    return SendChain({w1, w2, w3, w4, w5, w6});
}

bool CBase24View::SendChain(const std::vector<std::uint32_t>& words, std::uint64_t tag)
{
    const std::size_t n = words.size();
    if (n == 0 || n == 5 || n > 6)
        return false; // no chain of that length
    Gate24ReplyTracker::Frame frame;
    frame.tag = tag;
    // Only a chain of three can carry device 2's CRC error.
    return SendFrames(words, n == 3 && m_crcErrorDevice2, frame);
}

void CBase24View::SendDataWord(std::uint8_t command, std::uint32_t value)
{
    Module().SendDataWordCommand(command, value);
}

// ---- Reading ----------------------------------------------------------------------------------

void CBase24View::ReadRegister(int slot, std::uint32_t readWord) { ReadRegister(slot, readWord, readWord); }

void CBase24View::ReadRegister(int slot, std::uint32_t readWord, std::uint32_t followWord)
{
    StartRead(slot, readWord, followWord, false);
}

void CBase24View::ReadInFrame(int slot, std::uint32_t readWord) { StartRead(slot, readWord, 0, true); }

void CBase24View::StartRead(int slot, std::uint32_t readWord, std::uint32_t followWord, bool inFrame)
{
    if (!ValidSlot(slot))
        return;
    // A new click: answers to earlier reads of this register are not painted any more.
    const std::uint64_t id = Module().Replies().NewId();
    m_readPending[std::size_t(slot)] = id;
    Gate24ReplyTracker::Frame frame;
    frame.readSlot = slot;
    frame.readId = id;
    frame.followWord = followWord;
    frame.inFrame = inFrame;
    if (inFrame) {
        if (!SendFrames({readWord}, false, frame))
            m_readPending[std::size_t(slot)] = 0; // nothing will answer a frame that was not sent
        return;
    }
    // The answer comes in the reply to the next frame: the read holds the wire for the frame
    // that fetches it, so that no other sender's word goes between them and takes the answer.
    const WireLedger::Key read = SendFrames({readWord}, false, frame, {.holdForNext = true});
    if (read == 0 || SendFrames({followWord}, false, {}, {.joins = read}) == 0)
        m_readPending[std::size_t(slot)] = 0;
}

void CBase24View::ReadRow(int row)
{
    const regrows::Words words = Model().ReadWords(row);
    if (!words.empty())
        ReadRegister(row, words.back());
}

void CBase24View::WriteRow(int row)
{
    for (std::uint32_t word : Model().WriteWords(row))
        SendWord(word);
}

void CBase24View::RunCommand(int command)
{
    for (std::uint32_t word : Model().Spec().commands.at(command).words)
        SendWord(word);
}

bool CBase24View::ReadPending(int slot) const { return ValidSlot(slot) && m_readPending[std::size_t(slot)] != 0; }

bool CBase24View::Awaited(const Gate24ReplyTracker::Frame& frame) const
{
    return ReadPending(frame.readSlot) && m_readPending[std::size_t(frame.readSlot)] == frame.readId;
}

void CBase24View::PaintAnswer(int slot)
{
    m_readPending[std::size_t(slot)] = 0;
    PaintRead(slot);
}

void CBase24View::PaintReply()
{
    // A read the chip answers in the frame itself: this reply is the answer.
    if (m_replyFrame && m_replyFrame->inFrame && ValidSlot(m_replyFrame->readSlot)) {
        if (Awaited(*m_replyFrame))
            PaintAnswer(m_replyFrame->readSlot);
        return;
    }
    // The chip answered the frame before this reply's own (a read's answer comes in the reply
    // to the frame that went out with it): paint it when it was a read of this view that is
    // still wanted.
    if (m_replyAnswers && m_replyAnswers->owner == m_owner && !m_replyAnswers->inFrame && Awaited(*m_replyAnswers))
        PaintAnswer(m_replyAnswers->readSlot);
}

std::uint32_t CBase24View::ReplyData(int frame) const { return gate24::DataOf(gate24::FrameAt(m_replyBits, frame)); }

// ---- What the host delivers ---------------------------------------------------------------------

void CBase24View::OnShowWindow(bool show)
{
    CRegisterRowsView::OnShowWindow(show);
    if (show) {
        m_replyBits.resize(kReplyBits, 0);
        if (m_hHostWnd)
            PostMessage(m_hHostWnd, WM_SET_WORD_FORMAT, gate24::kFrameBits, 0);
    }
    // The host's view switch hides the view it leaves and shows the one it goes to.
    OnActivateView(show);
}

LRESULT CBase24View::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    if (!bytes)
        return 0;
    const std::size_t count = wParam & 0xFF;
    if (count > 0) {
        // An SPI reply: one byte per bit. Bits it does not reach are 0, never left over from
        // an earlier reply.
        const std::size_t copied = std::min(count, m_replyBits.size());
        std::copy_n(bytes, copied, m_replyBits.begin());
        std::fill(m_replyBits.begin() + std::ptrdiff_t(copied), m_replyBits.end(), 0);
        const Gate24ReplyTracker::Match match = Module().Replies().Reply();
        // Only this view's own frames are its business.
        if (match.frame && match.frame->owner == m_owner)
            m_replyFrame = match.frame;
        m_replyAnswers = match.answered;
        PaintReply();
        m_replyFrame.reset();
        m_replyAnswers.reset();
        return 0;
    }
    // Count 0 carries no reply and never completes a read: the firmware record after a view
    // switch (wParam 0), or a dongle status packet (command << 16).
    if (std::optional<FirmwareVersion> version = FirmwareVersion::FromRecord(bytes)) {
        OnFirmwareRecord(*version);
        return 0;
    }
    if (wParam >= 0x10000 && (bytes[0] & 0x80) && m_profile->statusPacket)
        m_profile->statusPacket(*this, bytes);
    return 0;
}

void CBase24View::OnFirmwareRecord(const FirmwareVersion& version)
{
    m_firmwareVersion = version;
    m_hasFirmware = true;
    if (m_profile->controlsFrom) {
        const bool show = version >= *m_profile->controlsFrom;
        ShowModeControls(show);
        ShowPulseControls(show);
    }
    const Gate24Profile::Notice* notice = m_profile->NoticeFor(version);
    if (!notice || Module().FirmwareWarned())
        return;
    // Marked first: the box waits for the user, and another record may arrive meanwhile.
    Module().SetFirmwareWarned();
    userNotifier().messageBox(Gate24Profile::NoticeText(*notice, version), NoticeIcon::None, NoticeButtons::Ok,
                              UserNotifier::defaultCaption());
}

// ---- Empty in the base --------------------------------------------------------------------------

void CBase24View::OnAdcValue(float) {}
void CBase24View::OnDigitalInput(bool, bool) {}
void CBase24View::ShowModeControls(bool) {}
void CBase24View::ShowPulseControls(bool) {}
void CBase24View::OnActivateView(bool) {}
void CBase24View::PaintRead(int slot)
{
    if (slot < Model().RowCount())
        PaintRow(Model().PaintTarget(slot));
}
