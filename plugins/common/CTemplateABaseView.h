#pragma once

#include "CFormView.h"
#include "AwaitedReplies.h"
#include "PluginInterface.h"
#include "RegisterModel.h"
#include "ViewSpec.h"

#include <QPointer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class CColorStatic;
class QButtonGroup;
class QComboBox;
class QVBoxLayout;

namespace templatea {
class SequencePanel;
}

// The base of every template-A view: the host link, the 32-bit word (7-bit address, write
// bit 24, 24 data bits), the read-pending protocol and "> Seq" entries, and the engine that
// builds a register view from its table and runs it.
class CTemplateABaseView : public CFormView
{
    Q_OBJECT
public:
    explicit CTemplateABaseView(const templatea::ViewSpec& spec, QWidget* parent = nullptr);
    ~CTemplateABaseView() override;

    // Sends one word through the host (element i = bit i, code 32); false when the host
    // refused it or Init never succeeded. May be called from a worker thread. Its reply is
    // owed to it and is not painted.
    bool SendWord(std::uint32_t word);
    // The same for a word whose reply a read is waiting for: that reply is painted.
    bool SendReadWord(std::uint32_t word);
    // Outputs-only codes (252/253 = Data 0 low/high); the result is of no use.
    bool SendCode(WordCode code);

    // Paints what the reply in m_replyBits answers. Called only while a reply is pending.
    virtual void PaintReply();

    // The maximum age of an owed reply: a reply lost by the transport is forgotten after it.
    static constexpr std::chrono::milliseconds kReplyAge = replies::ReplyBounds::kViewFrame;

    templatea::RegisterModel& Model() { return m_model; }
    const templatea::RegisterModel& Model() const { return m_model; }
    int FormId() const { return m_model.Spec().formId; }
    CColorStatic* Cell(int reg, int bit) const;
    QComboBox* EditorCombo(int editor) const;
    templatea::SequencePanel* SequenceWidget() const { return m_sequence; }
    const BitVector& ReplyBits() const { return m_replyBits; }
    std::uint32_t ReplyWord() const;
    bool ReplyPending() const { return replyPending.load(); }
    bool Initialised() const { return m_initialised; }
    // The clock that ages owed replies (tests put in their own).
    void SetClock(replies::Clock now) { m_awaited.SetClock(std::move(now)); }

    // The engine's button actions, also reachable without clicks.
    void ReadRegister(int reg);
    void WriteRegister(int reg);
    void SeqRegister(int reg);
    void RunCommand(int command);
    void SeqCommand(int command);

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;

    void AppendStep(const QString& entry);
    void SyncCells(int reg);
    // Where derived views put widgets of their own.
    QVBoxLayout* ContentLayout() const { return m_content; }

    QPointer<QWidget> m_hHostWnd;
    std::atomic<bool> replyPending{false};
    bool m_initialised = false;
    BitVector m_replyBits;

private:
    void BuildWidgets();
    void BuildSequencePanel();
    bool Send(std::uint32_t word, bool paints);
    // A reply to one of this view's words (`paints`: the one a read waits for) that reached
    // another view of the plug-in while this one was hidden with a sequence running.
    void TakeReply(bool paints, const std::uint8_t* bits, std::size_t count);
    // The reply to a word of this view will not come.
    void LoseReply(bool paints);
    void OnEditorChosen(int editor, int position);
    void ApplyBulk(const templatea::BulkSpec& bulk);

    templatea::RegisterModel m_model;
    // Every word sent is owed one reply; each entry tells whether its reply is painted (the
    // reply a read is waiting for). The words of every view of the plug-in stand in one line,
    // so a reply to another view's word is never painted here; a reply with nothing owed by
    // anyone is taken for a late one to the pending read. Sends may come from the sequence
    // runner's thread.
    replies::AwaitedReplies<bool> m_awaited;
    templatea::SequencePanel* m_sequence = nullptr;
    QVBoxLayout* m_content = nullptr;
    std::vector<std::vector<CColorStatic*>> m_cells;
    std::vector<QComboBox*> m_combos;         // per editor; null for radio groups
    std::vector<QButtonGroup*> m_radioGroups; // per editor; null for combos
    std::vector<std::vector<templatea::Choice>> m_listed; // choices each editor lists
};
