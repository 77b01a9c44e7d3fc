#pragma once

#include "CRegisterRowsView.h"
#include "FirmwareVersion.h"
#include "Gate24Profile.h"
#include "Gate24ReplyTracker.h"
#include "PluginInterface.h"

#include <QPointer>
#include <cstdint>
#include <optional>
#include <vector>

// The base of every view that talks to a 24-bit gate driver: announces 24-bit words when
// shown, sends single frames and daisy chains with their CRC-8, dispatches what the host
// delivers (SPI replies, dongle status packets, the firmware record after a switch) and runs
// the read protocol of a chip that answers one frame late. Its register rows are a form of
// the register-row engine (words without CRC, data at bit 8, replies painted from bit 8); a
// view without rows passes an empty form.
//
// Reading a register: ReadRegister sends the read frame; the chip puts its answer into the
// reply to the next frame. When no other frame has followed by the time the read frame's own
// reply is back, the follow-up frame (the read frame again, unless told otherwise) goes out,
// and the reply that carries the answer is handed to PaintRead. Replies owed to other frames
// (a Write's echo, a read clicked earlier, frames of another view) are never painted as the
// answer. Replies are matched by the plug-in's Gate24ReplyTracker, not by the engine's queue.
class CBase24View : public CRegisterRowsView
{
    Q_OBJECT
public:
    static constexpr int kReplyBits = 144; // six chained frames

    // One read slot per row of `form`.
    CBase24View(const Gate24Profile& profile, const regrows::FormSpec& form, QWidget* parent = nullptr);
    ~CBase24View() override;

    // One frame (code 24); true when the host took it. Frames are sent from the interface
    // thread only: every one is entered in the plug-in's reply tracker.
    bool SendWord(std::uint32_t word);
    // Daisy chains of 2, 3, 4 and 6 frames (codes 48, 72, 96, 144), first word first. A chain
    // of three sends the second frame with CRC byte 0 while m_crcErrorDevice2 is set.
    bool SendWords2(std::uint32_t w1, std::uint32_t w2);
    bool SendWords3(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3);
    bool SendWords4(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4);
    bool SendWords6(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5,
                    std::uint32_t w6);
    // One transfer of 1, 2, 3, 4 or 6 frames, first word first, as the senders above send it
    // (false for any other count). Its reply comes back with `tag` in ReplyFrame().
    bool SendChain(const std::vector<std::uint32_t>& words, std::uint64_t tag = 0);
    // A dongle command through the host's data-word callback; nothing without one.
    void SendDataWord(std::uint8_t command, std::uint32_t value);

    // Reads into slot `slot` (a row) with `readWord`; `followWord` clocks out the answer (the
    // read word itself by default). The chip answers a read in the next frame, so the two go
    // out as one turn at the wire: nobody else's word can take the answer.
    void ReadRegister(int slot, std::uint32_t readWord);
    void ReadRegister(int slot, std::uint32_t readWord, std::uint32_t followWord);
    // Reads into slot `slot` from registers the chip answers in the read frame's own reply:
    // one frame, no follow-up.
    void ReadInFrame(int slot, std::uint32_t readWord);
    bool ReadPending(int slot) const;
    void SetCrcErrorDevice2(bool on) { m_crcErrorDevice2 = on; }
    bool CrcErrorDevice2() const { return m_crcErrorDevice2; }

    // The engine's buttons: Read runs the read protocol with the row's read word, Write and
    // commands send their words as frames.
    void ReadRow(int row) override;
    void WriteRow(int row) override;
    void RunCommand(int command) override;

    // ---- What derived views override -----------------------------------------------------
    // Every SPI reply, once copied into m_replyBits; the base runs the read protocol. Views
    // that read in their own way (daisy chains) look at ReplyFrame().
    void PaintReply() override;
    virtual void OnAdcValue(float value);
    // Fault lines of the board from a status packet: true = fault (line at 0).
    virtual void OnDigitalInput(bool highSideFault, bool lowSideFault);
    virtual void ShowModeControls(bool show);
    virtual void ShowPulseControls(bool show);
    // The view became the one the host shows (true) or another took its place (false). Views
    // that poll start and stop here.
    virtual void OnActivateView(bool activate);
    // The answer to a read of `slot` is in m_replyBits (data bits in entries 8..17); the base
    // paints the row the slot's Read paints.
    virtual void PaintRead(int slot);

    // The ten data bits of the reply (entries 8..17), or of frame k of a chained reply.
    std::uint32_t ReplyData(int frame = 0) const;
    // During PaintReply: the frame of this view the reply belongs to (with the tag it was sent
    // with); none when it belongs to no frame this view sent.
    const std::optional<Gate24ReplyTracker::Frame>& ReplyFrame() const { return m_replyFrame; }
    FirmwareVersion Firmware() const { return m_firmwareVersion; }
    bool HasFirmware() const { return m_hasFirmware; }
    const Gate24Profile& Profile() const { return *m_profile; }

protected:
    bool SendFrame(std::uint32_t word) override { return SendWord(word); }
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;

    QPointer<QWidget> m_hHostWnd;
    // Per read slot: the id of the Read still waiting for its answer, 0 when none.
    std::vector<std::uint64_t> m_readPending;
    bool m_crcErrorDevice2 = false;
    FirmwareVersion m_firmwareVersion;
    bool m_hasFirmware = false;

private:
    // Sends the words as one transfer and enters it in the tracker with what `frame` says of it
    // (its read, its tag); the rest of the entry is filled in here.
    bool SendFrames(const std::vector<std::uint32_t>& words, bool zeroSecondCrc, Gate24ReplyTracker::Frame frame);
    // The same with the frame's turn at the wire; the frame's key on the wire, 0 when not sent.
    WireLedger::Key SendFrames(const std::vector<std::uint32_t>& words, bool zeroSecondCrc,
                               Gate24ReplyTracker::Frame frame, WireLedger::TurnRule turn);
    // `frame` is the Read its slot still waits for.
    bool Awaited(const Gate24ReplyTracker::Frame& frame) const;
    // The answer to the Read of `slot` is in: it waits no more, and the answer is painted.
    void PaintAnswer(int slot);
    void StartRead(int slot, std::uint32_t readWord, std::uint32_t followWord, bool inFrame);
    void OnFirmwareRecord(const FirmwareVersion& version);
    bool ValidSlot(int slot) const { return slot >= 0 && slot < int(m_readPending.size()); }

    const Gate24Profile* m_profile;
    std::uint64_t m_owner;
    std::optional<Gate24ReplyTracker::Frame> m_replyFrame;
    std::optional<Gate24ReplyTracker::Frame> m_replyAnswers;
};
