#pragma once

#include "WindowMessage.h"
#include "WireWait.h"

#include <QWidget>
#include <cstdint>

class CMicrocodeBaseView;
class QEventLoop;

// The contents of a microcode view that is not a register table (the data RAM and microcode
// groups). The base view owns it, fills itself with it and hands it what concerns it; the
// panel sends through the base view, so the base's reply accounting sees every frame but those
// of a RAM read, which keeps its own.
class CMicrocodeViewPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CMicrocodeViewPanel(CMicrocodeBaseView* view);

    CMicrocodeBaseView* View() const { return m_view; }

    virtual void OnInitialUpdate() {}
    // Hidden, the view is owed nothing any more: a wait for replies ends. Panels that add to
    // it call this too.
    virtual void OnShow(bool shown);
    // Every WM_SPI_DATA, after the base view has taken its reply into account: a wait for
    // replies ends once none is owed. Panels that add to it call this too, last.
    virtual void OnSpiData(WPARAM wParam, LPARAM lParam);
    // Any other window message.
    virtual LRESULT OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }

    bool Busy() const { return m_busy; }

    // How long a wait for a reply lasts at most (tests shorten it).
    void SetReplyWait(int ms);
    int ReplyWait() const { return m_replyWaitMs; }

protected:
    // One frame of 32 bits, or of 16 for any other width, through the view.
    bool SendFrame(std::uint32_t value, int bits);

    // Lets replies and painting in, but no clicks or keys, until the view is owed no reply, at
    // most for the reply wait; what is still owed then is given up and counts as lost. True
    // when no reply was lost meanwhile.
    bool WaitForReplies();
    // Lets replies and painting in and keeps clicks and keys out for at most `ms`, or until
    // `loop` is told to quit, or the download it is part of is stopped (WireWait::HeldRun).
    static void RunWithoutInput(QEventLoop& loop, int ms);
    // How often such a wait looks whether the program's end stopped its download.
    static constexpr int kStopLookMs = 10;

    // Marks the panel busy for its life: the panel's actions are disabled meanwhile, and its
    // frames are one burst whose replies the view counts, put on the wire in order and in time
    // (with its pauses between them), the event loop running while one waits for the wire.
    class BusyScope
    {
    public:
        explicit BusyScope(CMicrocodeViewPanel* panel) : m_panel(panel) { m_panel->SetBusy(true); }
        ~BusyScope() { m_panel->SetBusy(false); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CMicrocodeViewPanel* m_panel;
        WireWait::InOrder m_inOrder;
    };

    // Enables or disables the panel's actions.
    virtual void EnableActions(bool /*enabled*/) {}

private:
    void SetBusy(bool busy);

    CMicrocodeBaseView* m_view;
    bool m_busy = false;
    int m_replyWaitMs;
    QEventLoop* m_waiting = nullptr; // while WaitForReplies runs
};
