#pragma once

#include "CFormView.h"
#include "PluginInterface.h"
#include "AwaitedReplies.h"
#include "SmallReplyDispatch.h"

#include <QPointer>
#include <cstdint>

// The base of the 16-bit and 8-bit views of the small plug-ins: single frames without CRC,
// the frame format announced to the host on every show, and the host's WM_SPI_DATA split into
// SPI replies, ADC readings and digital-input levels.
//
// Every word sent is owed one SPI reply; the reply tells through ReplyTag() which read it
// answers, so a reply owed to an earlier word (say a Write still on its way) is never painted
// as a read's.
class CSmallBaseView : public CFormView
{
    Q_OBJECT
public:
    struct Format
    {
        WordCode frameLength;            // code handed to the send-word callback
        std::size_t replySize;           // bits kept of a reply
        WPARAM formatBits;               // WM_SET_WORD_FORMAT wParam
        LPARAM spiType;                  // WM_SET_WORD_FORMAT lParam
        SmallReplyDispatch::Variant variant;
    };

    explicit CSmallBaseView(const Format& format, QWidget* parent = nullptr);
    ~CSmallBaseView() override;

    // A word that is no read, or a reply nobody is owed.
    static constexpr int kNoRead = -1;

    // Sends one frame of the build's length (element i = bit i of `word`) and lets one queued
    // message through. The reply is owed to the read `readTag` (kNoRead: to no read).
    // False when the host refused it or has not handed over its callback.
    bool SendWord(std::uint32_t word, int readTag = kNoRead);
    // The same, taking the turn at the wire `turn` says; a word that holds the turn for the next
    // lets no message through, so that the next goes right after it. The frame's key on the
    // wire, 0 when not sent.
    WireLedger::Key SendWord(std::uint32_t word, int readTag, WireLedger::TurnRule turn);
    // Handles what is already queued (replies), keeping user input back; on a worker thread,
    // and while a reply is being handled, it does nothing.
    void PumpOneMessage();

    // The reply being painted: its bits and the read it answers (kNoRead: none).
    const BitVector& ReplyBits() const { return m_replyBits; }
    int ReplyTag() const { return m_replyTag; }
    const Format& FrameFormat() const { return m_format; }

    // The clock that ages owed replies (tests put in their own).
    void SetClock(replies::Clock now) { m_awaited.SetClock(std::move(now)); }

    // Waits `ms` milliseconds on the interface thread while queued messages (replies) are
    // handled; user input waits. Views that sleep between steps go through this.
    static void WaitProcessingEvents(int ms);

protected:
    // An SPI reply is in m_replyBits.
    virtual void PaintReply() {}
    // The dongle reported an ADC reading, already scaled.
    virtual void OnAdcValue(float value) {}
    // The dongle reported the level of its digital input.
    virtual void OnDigitalInput(bool on) {}

    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;

    QPointer<QWidget> m_hHostWnd;
    bool initialised = false;
    BitVector m_replyBits;

private:
    Format m_format;
    // The read each awaited reply answers, or kNoRead; one sender on the plug-in's line of frames.
    replies::AwaitedReplies<int> m_awaited;
    int m_replyTag = kNoRead;
    bool m_dispatching = false;
};
