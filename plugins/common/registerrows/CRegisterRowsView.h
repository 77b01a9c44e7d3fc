#pragma once

#include "CFormView.h"
#include "FormSpec.h"
#include "PluginInterface.h"
#include "ReplyQueue.h"
#include "RowModel.h"

#include <cstdint>
#include <functional>

class QVBoxLayout;

namespace regrows {
class CRegisterForm;
}

// The base of register views built from a FormSpec. It owns the model, the form's widgets and
// the queue of replies the view is owed (one sender on the plug-in's line of frames), and
// carries out the common pattern: Write sends the
// row's words, Read sends them and paints the row its reply belongs to, "> Seq" records the
// write word, cell clicks, field choices and hex fields edit the cells. A plug-in's own base
// view puts its frame under it (SendFrame), hands replies to TakeReply and records steps.
class CRegisterRowsView : public CFormView
{
    Q_OBJECT
public:
    explicit CRegisterRowsView(const regrows::FormSpec& spec, QWidget* parent = nullptr, int replyBits = 32);
    ~CRegisterRowsView() override;

    regrows::RowModel& Model() { return m_model; }
    const regrows::RowModel& Model() const { return m_model; }
    regrows::CRegisterForm* Form() const { return m_form; }
    regrows::ReplyQueue& Replies() { return m_replies; }
    int FormId() const { return m_model.Spec().formId; }
    bool Initialised() const { return m_initialised; }

    const BitVector& ReplyBits() const { return m_replyBits; }
    // `count` reply bits from `first` as a number (bit i of the result = reply bit first + i).
    std::uint32_t ReplyWord(int first = 0, int count = 32) const;
    // A reply is awaited that will be shown.
    bool ReplyPending() const { return m_replies.AwaitsShown(); }
    // The expectation the reply being handled answers (valid inside PaintReply).
    const regrows::ReplyTag& CurrentReply() const { return m_currentReply; }

    // The buttons' actions, also reachable without clicks.
    virtual void ReadRow(int row);
    virtual void WriteRow(int row);
    virtual void SeqRow(int row);
    virtual void ClearRow(int row);
    virtual void RunCommand(int command);
    void SeqCommand(int command);
    void Choose(int field, int position);
    void SetBitsFromHex(int hexField);

protected:
    // The plug-in's frame: one word in the device's own layout; true when the host sent it.
    virtual bool SendFrame(std::uint32_t word) = 0;
    // Sends a frame whose reply is to be handled as `tag`. A frame that is not sent is owed no
    // reply, so its expectation is withdrawn again.
    bool SendExpecting(std::uint32_t word, regrows::ReplyTag tag);
    // The same for a frame that `send` puts out some other way (another length, a chain).
    bool SendExpecting(regrows::ReplyTag tag, const std::function<bool()>& send);
    bool SendIgnoringReply(std::uint32_t word) { return SendExpecting(word, {}); }

    // An SPI reply of `count` bits (one byte each): copied into the reply store (never past
    // its end), then handed to PaintReply when it answers a frame of this view whose reply is
    // to be shown. A reply to another view's frame reaches that view when it still waits for
    // it (see AwaitsRepliesWhileHidden), and is never painted here.
    void TakeReply(const std::uint8_t* bits, std::size_t count);
    // The reply to a frame of this view that reached another view.
    virtual void TakeHandedReply(const regrows::ReplyTag& tag, const std::uint8_t* bits, std::size_t count);
    // The reply to a frame of this view will not come (a later frame's reply came first).
    virtual void LoseReply(const regrows::ReplyTag& /*tag*/) {}
    // True while the view, hidden, still waits for the replies to its frames (a sequence
    // running in the background); otherwise hiding it forgets them.
    virtual bool AwaitsRepliesWhileHidden() const { return false; }
    // What the current reply shows; the base paints the row of a PaintRow expectation.
    virtual void PaintReply();
    // Paints `row` from the reply and shows it (with the fields that follow its cells).
    void PaintRow(int row);
    // Shows the row as the model holds it; `follow`: fields that follow the cells first.
    void RefreshRow(int row, bool follow = true);

    // A "> Seq" entry for the plug-in's sequence list; the base keeps none.
    virtual void RecordStep(const QString& entry);
    // A click on a cell, after it toggled: refreshes what depends on the row.
    virtual void OnCellClicked(int row, int cell);

    void OnInitialUpdate() override;
    // Hidden: replies now go to another view, so nothing this view still waits for will come.
    void OnShowWindow(bool show) override;
    // The reply form (count > 0 in the low byte of wParam) is an SPI reply; a status packet
    // or the firmware record (count 0) answers nothing.
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;

    QVBoxLayout* ContentLayout() const;

    BitVector m_replyBits;
    bool m_initialised = false;

private:
    // Shows the reply in the store as `tag` says.
    void HandleReply(const regrows::ReplyTag& tag);

    regrows::RowModel m_model;
    regrows::ReplyQueue m_replies;
    regrows::ReplyTag m_currentReply;
    regrows::CRegisterForm* m_form = nullptr;
};
