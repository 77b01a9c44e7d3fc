#pragma once

#include "CFormView.h"
#include "MicrocodeReplyState.h"
#include "RegisterRow.h"
#include "RegisterTableModel.h"

#include <QPointer>
#include <array>
#include <cstdint>

class CColorStatic;
class CMicrocodeViewPanel;
class CRegisterTableForm;
class QComboBox;
class QLabel;

// The base of every microcode view: one row of sixteen bit cells holding a 16-bit register
// value, the register combo, the address worked on, the hex value label, the 16- and 32-bit
// senders, single-register Write and Read, and the handling of every reply (a read's reply is
// painted, any other compared with the chip's reply pattern). Register-table views install
// their form and table (InstallRegisterForm); the data RAM and microcode views leave the cells
// unbound and install a panel with their contents (InstallPanel). Each build names it after its
// device through a thin subclass.
class CMicrocodeBaseView : public CFormView
{
    Q_OBJECT
    // For callers that see the view only through its meta-object (each plug-in has its own
    // copy of this class).
    Q_PROPERTY(bool spiError READ SpiError)
    Q_PROPERTY(int outstandingReplies READ OutstandingReplies)
    Q_PROPERTY(int registerAddress READ RegisterAddress)
public:
    explicit CMicrocodeBaseView(int formId, QWidget* parent = nullptr);
    ~CMicrocodeBaseView() override;

    int FormId() const { return m_formId; }

    // One frame through the host of bits 0..15 (SendWord) or all 32 bits (SendWord32), least
    // significant first; true when the host sent it. Each frame's reply is owed from the
    // moment it goes out.
    Q_INVOKABLE bool SendWord(uint value);
    Q_INVOKABLE bool SendWord32(uint value);
    // One frame of 32 bits, or of 16 for any other width, for a sender of the view that keeps
    // its own account of the reply: it expects the reply just before, withdraws it when the
    // frame was not sent and then lets the queued replies in (ReplyPump), as Send does. The
    // view's accounting leaves the frame out.
    bool HandToHost(std::uint32_t value, int bits);
    // The cell word to the current address, one 32-bit write frame; ends a pending read.
    bool WriteRegister();
    // The 32-bit read frame for the current address; its reply is painted into the cells.
    bool ReadRegister();

    // Cells from the latest reply, then the hex value.
    virtual void PaintReply();
    // The cell word as "0x%04X" in the value label.
    virtual void ShowHexValue();

    std::uint16_t CellWord() const;
    int RegisterAddress() const { return m_registerAddress; }
    bool SpiError() const { return m_replies.SpiError(); }
    int OutstandingReplies() const { return int(m_replies.Outstanding()); }
    microcode::MicrocodeReplyState& Replies() { return m_replies; }
    const microcode::RegisterTableModel& Table() const { return m_table; }
    CMicrocodeViewPanel* Panel() const { return m_panel; }
    // The host's main window (null without Init).
    QWidget* HostWindow() const { return m_hHostWnd; }

    // Register-table actions, also reachable without clicks.
    void OnSelectRegister(int entry);
    void OnChannel(int channel);
    void OnClearAll();

protected:
    // Builds the register-table form now; its table is built at the first initial update.
    void InstallRegisterForm(const microcode::RegisterFormSpec& spec);
    // Fills the view with `panel` (made with this view) and hands it its messages.
    void InstallPanel(CMicrocodeViewPanel* panel);

    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Send(std::uint32_t value, int bits, bool isRead);
    void ClearCells();
    void ShowAddress();

    int m_formId = 0;
    std::array<CColorStatic*, 16> m_cells{}; // null when the view has no cells
    QComboBox* m_registerCombo = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPointer<QWidget> m_hHostWnd;
    int m_registerAddress = 0;
    microcode::MicrocodeReplyState m_replies;
    microcode::RegisterTableModel m_table;
    microcode::RegisterFormSpec m_formSpec;
    CRegisterTableForm* m_form = nullptr;
    CMicrocodeViewPanel* m_panel = nullptr;
};
