/*
 * Implements the base microcode view's framing, cell display and message handling. Send records
 * the owed reply in m_replies around the host send, then pumps queued replies. OnSpiData feeds
 * each reply back to m_replies, paints the cells when it answers a read, and then hands the
 * message to the panel. InstallRegisterForm wires the form's controls to the select, channel,
 * read, write and clear handlers. OnInitialUpdate builds the table and fills the combo. Hiding the
 * view forgets every reply still owed.
 */
#include "CMicrocodeBaseView.h"

#include "AppPaths.h"
#include "CColorStatic.h"
#include "CMicrocodeViewPanel.h"
#include "CRegisterTableForm.h"
#include "MicrocodeFrames.h"
#include "MicrocodeModule.h"
#include "ReplyPump.h"
#include "WordBits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace microcode;

CMicrocodeBaseView::CMicrocodeBaseView(int formId, QWidget* parent)
    : CFormView(parent),
      m_formId(formId),
      m_hHostWnd(MicrocodeModule::HostWindow())
{
}

CMicrocodeBaseView::~CMicrocodeBaseView() = default;

// ---- Frames -----------------------------------------------------------------------------

bool CMicrocodeBaseView::Send(std::uint32_t value, int bits, bool isRead)
{
    // Owed before the send: the reply may be handled while the host is still sending.
    const bool sent = m_replies.Send(isRead, [&] { return HandToHost(value, bits); });
    // Replies queued during the send are handled now, after the owed reply has been recorded.
    ReplyPump::Pump();
    return sent;
}

bool CMicrocodeBaseView::HandToHost(std::uint32_t value, int bits)
{
    // Any width other than 32 goes out as 16 bits with the high half masked off: 0x12345678 with
    // bits 8 is sent as 0x5678 in 16 bits.
    if (bits != 32) {
        bits = 16;
        value &= 0xFFFFu;
    }
    const BitVector vector = WordBits::Of(value, bits);
    SendWordFunction send = MicrocodeModule::SendFunction();
    // Without a send function from the module the frame counts as not sent.
    return send && send(&vector, WordCode(bits));
}

bool CMicrocodeBaseView::SendWord(uint value)
{
    return Send(value, 16, false);
}

bool CMicrocodeBaseView::SendWord32(uint value)
{
    return Send(value, 32, false);
}

bool CMicrocodeBaseView::WriteRegister()
{
    // A pending read is ended before the write frame is counted.
    m_replies.CancelRead();
    return Send(MicrocodeFrames::WriteFrame(m_registerAddress, CellWord()), 32, false);
}

bool CMicrocodeBaseView::ReadRegister()
{
    return Send(MicrocodeFrames::ReadFrame(m_registerAddress), 32, true);
}

// ---- Cells ------------------------------------------------------------------------------

std::uint16_t CMicrocodeBaseView::CellWord() const
{
    std::uint16_t word = 0;
    // Bit i of the word comes from cell i; a null or unset cell leaves it 0, so a view without
    // cells yields 0. With cells 0 and 3 set the word is 0x0009.
    for (int i = 0; i < 16; ++i) {
        if (m_cells[std::size_t(i)] && m_cells[std::size_t(i)]->IsSet())
            word |= std::uint16_t(1u << i);
    }
    return word;
}

void CMicrocodeBaseView::PaintReply()
{
    const auto& bits = m_replies.ReplyBits();
    // Only existing cells are painted; a nonzero reply bit i sets cell i, and the label is
    // refreshed from the painted cells.
    for (int i = 0; i < 16; ++i) {
        if (CColorStatic* cell = m_cells[std::size_t(i)])
            cell->SetState(bits[std::size_t(i)] != 0);
    }
    ShowHexValue();
}

void CMicrocodeBaseView::ShowHexValue()
{
    if (m_valueLabel)
        m_valueLabel->setText(QString::asprintf("0x%04X", unsigned(CellWord())));
}

void CMicrocodeBaseView::ClearCells()
{
    for (CColorStatic* cell : m_cells) {
        if (cell)
            cell->SetState(false);
    }
}

// ---- Messages ---------------------------------------------------------------------------

void CMicrocodeBaseView::OnShowWindow(bool show)
{
    if (!show) {
        // Replies from now on go to the view shown next: a read of this one is over.
        m_replies.Forget();
        if (m_panel)
            m_panel->OnShow(false);
        return;
    }
    // Every showing runs InitialUpdate and, when there is a host window, posts it
    // WM_SET_WORD_FORMAT with 32.
    InitialUpdate();
    if (m_hHostWnd)
        PostMessage(m_hHostWnd, WM_SET_WORD_FORMAT, 32, 1);
    if (m_panel)
        m_panel->OnShow(true);
}

LRESULT CMicrocodeBaseView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    // A status packet's code sits above bit 15 and its low byte is 0, like the firmware
    // record's count: neither carries a reply.
    const std::size_t count = wParam & 0xFF;
    // Only a reply classified as Painted repaints the cells; the panel sees every message
    // afterwards, with the accounting already done.
    if (m_replies.OnReply(reinterpret_cast<const std::uint8_t*>(lParam), count) == MicrocodeReplyState::Outcome::Painted)
        PaintReply();
    if (m_panel)
        m_panel->OnSpiData(wParam, lParam);
    return 0;
}

LRESULT CMicrocodeBaseView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a panel every other message is answered with 0.
    return m_panel ? m_panel->OnMessage(message, wParam, lParam) : 0;
}

// ---- Register tables --------------------------------------------------------------------

void CMicrocodeBaseView::InstallRegisterForm(const RegisterFormSpec& spec)
{
    // The spec is kept because its rows are read later, in OnInitialUpdate.
    m_formSpec = spec;
    m_form = new CRegisterTableForm(spec);
    SetScrollingPage(m_form);

    m_cells = m_form->Cells();
    m_registerCombo = m_form->RegisterCombo();
    m_valueLabel = m_form->ValueLabel();
    m_table.SetChannelCount(int(spec.channelRadioIds.size()));

    // User actions only: programmatic changes must not run the handlers again.
    connect(m_registerCombo, &QComboBox::activated, this, &CMicrocodeBaseView::OnSelectRegister);
    connect(m_form->ReadButton(), &QPushButton::clicked, this, [this] { ReadRegister(); });
    connect(m_form->WriteButton(), &QPushButton::clicked, this, [this] { WriteRegister(); });
    connect(m_form->ClearAllButton(), &QPushButton::clicked, this, &CMicrocodeBaseView::OnClearAll);
    const auto& radios = m_form->ChannelRadios();
    // Each radio reports its 1-based channel, so the third radio gives OnChannel(3), and only if
    // it is checked after the click.
    for (std::size_t i = 0; i < radios.size(); ++i) {
        connect(radios[i], &QRadioButton::clicked, this, [this, i] {
            if (m_form->ChannelRadios()[i]->isChecked())
                OnChannel(int(i) + 1);
        });
    }
    // A cell toggled by the user changes the word shown; a read-only cell tells nothing.
    for (CColorStatic* cell : m_cells)
        connect(cell, &CColorStatic::toggled, this, [this] { ShowHexValue(); });
}

void CMicrocodeBaseView::InstallPanel(CMicrocodeViewPanel* panel)
{
    m_panel = panel;
    SetScrollingPage(panel);
}

void CMicrocodeBaseView::OnInitialUpdate()
{
    if (m_panel)
        m_panel->OnInitialUpdate();
    if (m_form) {
        // Marker rows are decided here, once for the life of the view.
        QString error;
        // A spec without a rows function builds an empty table.
        m_table.Build(m_formSpec.rows ? m_formSpec.rows() : RegisterRows{},
                      [](const QString& marker) { return AppPaths::markerExists(marker); }, &error);
        // A build error is caught only where Q_ASSERT_X is active; a release build carries on with
        // whatever the table holds.
        Q_ASSERT_X(error.isEmpty(), "register table", qPrintable(error));
        for (const auto& entry : m_table.Entries())
            m_registerCombo->addItem(entry.name);
        // setCurrentIndex does not emit activated, the only connected signal, so the first
        // register is selected by a direct call.
        m_registerCombo->setCurrentIndex(m_table.Count() > 0 ? 0 : -1);
        OnSelectRegister(0);
        // setChecked emits no clicked, so checking the first radio here does not call OnChannel.
        if (!m_form->ChannelRadios().empty())
            m_form->ChannelRadios().front()->setChecked(true);
    }
}

void CMicrocodeBaseView::OnSelectRegister(int entry)
{
    if (!m_form)
        return;
    // An out-of-range entry keeps the labels and cells but still takes its address from the table.
    if (entry >= 0 && entry < m_table.Count()) {
        m_form->SetLabels(m_table.Labels(entry));
        ClearCells();
    }
    m_registerAddress = m_table.Select(entry);
    ShowAddress();
    // The label follows the cleared cells rather than keeping the last register's value.
    ShowHexValue();
}

void CMicrocodeBaseView::OnChannel(int channel)
{
    if (!m_form)
        return;
    m_registerAddress = m_table.ChooseChannel(channel);
    ShowAddress();
}

void CMicrocodeBaseView::OnClearAll()
{
    ClearCells();
    ShowHexValue();
}

void CMicrocodeBaseView::ShowAddress()
{
    // The address is shown in hex without padding, e.g. 0x1A.
    if (m_form)
        m_form->AddressField()->setText(QString::asprintf("0x%X", unsigned(m_registerAddress)));
}
