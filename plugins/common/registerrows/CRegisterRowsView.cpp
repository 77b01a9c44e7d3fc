/*
 * Ties a RowModel to its CRegisterForm and to the ReplyQueue. Form signals reach the row and
 * command actions, which ask the model for words and send each through SendExpecting, so every
 * frame is expected before it goes out. A reply arrives through OnSpiData and TakeReply, or
 * through TakeHandedReply when it reached another view; it is copied into m_replyBits, and
 * HandleReply sets m_currentReply only for the duration of PaintReply. Set-up runs once, at the
 * first show at the latest. Hiding the view forgets its expectations unless
 * AwaitsRepliesWhileHidden says otherwise.
 */
#include "CRegisterRowsView.h"

#include "AppPaths.h"
#include "CRegisterForm.h"
#include "WordBits.h"

#include <algorithm>

using namespace regrows;

// A negative replyBits is clamped to 0, which gives an empty reply store, so every reply copies no
// bits.
CRegisterRowsView::CRegisterRowsView(const FormSpec& spec, QWidget* parent, int replyBits)
    : CFormView(parent),
      m_replyBits(std::size_t(std::max(replyBits, 0)), 0),
      m_model(spec)
{
    // Replies to this view's frames that reached another view are still painted here, with the tag
    // they were sent with.
    m_replies.SetReceiver([this](const ReplyTag& tag, const std::uint8_t* bits, std::size_t count) {
        TakeHandedReply(tag, bits, count);
    });
    // LoseReply is given as a LostReceiver, so it hears of both Missing and Broken losses alike.
    m_replies.SetLostReceiver([this](const ReplyTag& tag) { LoseReply(tag); });
    m_form = new CRegisterForm(&m_model);
    SetScrollingPage(m_form);

    connect(m_form, &CRegisterForm::readClicked, this, [this](int row) { ReadRow(row); });
    connect(m_form, &CRegisterForm::writeClicked, this, [this](int row) { WriteRow(row); });
    connect(m_form, &CRegisterForm::seqClicked, this, [this](int row) { SeqRow(row); });
    connect(m_form, &CRegisterForm::clearClicked, this, [this](int row) { ClearRow(row); });
    connect(m_form, &CRegisterForm::commandClicked, this, [this](int c) { RunCommand(c); });
    connect(m_form, &CRegisterForm::commandSeqClicked, this, [this](int c) { SeqCommand(c); });
    connect(m_form, &CRegisterForm::cellClicked, this, [this](int row, int cell) { OnCellClicked(row, cell); });
    connect(m_form, &CRegisterForm::fieldChosen, this, [this](int f, int p) { Choose(f, p); });
    connect(m_form, &CRegisterForm::setBitsClicked, this, [this](int h) { SetBitsFromHex(h); });
}

CRegisterRowsView::~CRegisterRowsView() = default;

QVBoxLayout* CRegisterRowsView::ContentLayout() const { return m_form->Content(); }

std::uint32_t CRegisterRowsView::ReplyWord(int first, int count) const
{
    return WordBits::Word(m_replyBits, first, count);
}

void CRegisterRowsView::OnInitialUpdate()
{
    // Runs its set-up once, so a later show does not put the user's values back to their initial
    // ones.
    if (m_initialised)
        return;
    const QString& marker = m_model.Spec().markerFile;
    // Test mode is decided before ApplyInitial because initial positions index the listed entries,
    // which depend on it. An empty marker name never selects test mode.
    m_model.SetTestMode(!marker.isEmpty() && AppPaths::markerExists(marker));
    m_model.ApplyInitial();
    m_form->Fill();
    m_initialised = true;
}

void CRegisterRowsView::OnShowWindow(bool show)
{
    if (show)
        InitialUpdate(); // the host runs it before the first show; a view shown alone needs it too
    else if (!AwaitsRepliesWhileHidden())
        m_replies.Clear();
}

LRESULT CRegisterRowsView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    // The count is the low byte of wParam, so it is at most 255 bits. A count of 0 or a null
    // pointer leaves the queue untouched.
    const std::size_t count = wParam & 0xFF;
    if (count == 0 || lParam == 0)
        return 0;
    TakeReply(reinterpret_cast<const std::uint8_t*>(lParam), count);
    return 0;
}

void CRegisterRowsView::TakeReply(const std::uint8_t* bits, std::size_t count)
{
    if (!bits)
        return;
    // At most the store's size is copied: a 40-bit reply into a 32-bit store fills bits 0..31
    // only. Bits past a short reply keep the previous reply's values.
    std::copy_n(bits, std::min(count, m_replyBits.size()), m_replyBits.begin());
    // The bits are stored before Receive so that HandleReply paints from this reply. An Other or
    // Nobody reply is not painted here.
    const ReplyQueue::Reply reply = m_replies.Receive();
    if (reply.owner == ReplyQueue::Owner::Mine && reply.tag)
        HandleReply(*reply.tag);
}

void CRegisterRowsView::TakeHandedReply(const ReplyTag& tag, const std::uint8_t* bits, std::size_t count)
{
    if (!bits)
        return;
    std::copy_n(bits, std::min(count, m_replyBits.size()), m_replyBits.begin());
    HandleReply(tag);
}

void CRegisterRowsView::HandleReply(const ReplyTag& tag)
{
    if (tag.action == ReplyTag::Ignore)
        return;
    // After PaintReply the tag is reset, so CurrentReply outside a reply is a default Ignore tag.
    m_currentReply = tag;
    PaintReply();
    m_currentReply = {};
}

void CRegisterRowsView::PaintReply()
{
    if (m_currentReply.action == ReplyTag::PaintRow)
        PaintRow(m_currentReply.row);
}

void CRegisterRowsView::PaintRow(int row)
{
    // A tag whose row is out of range, such as -1, paints nothing.
    if (row < 0 || row >= m_model.RowCount())
        return;
    m_model.Paint(row, m_replyBits);
    RefreshRow(row);
}

void CRegisterRowsView::RefreshRow(int row, bool follow)
{
    if (follow)
        m_model.FollowCells(row);
    m_form->ShowRow(row);
}

bool CRegisterRowsView::SendExpecting(std::uint32_t word, ReplyTag tag)
{
    return SendExpecting(tag, [this, word] { return SendFrame(word); });
}

// An empty send function counts as not sent, so the expectation is withdrawn. The result is true
// only when the queue returned a nonzero id.
bool CRegisterRowsView::SendExpecting(ReplyTag tag, const std::function<bool()>& send)
{
    // Expected before the frame goes out: its reply may be handled before the send returns.
    return m_replies.Send(tag, [&] { return send && send(); }) != 0;
}

void CRegisterRowsView::ReadRow(int row)
{
    const Words words = m_model.ReadWords(row);
    if (words.empty())
        return;
    // Prefix words are sent with Ignore tags, and only the last word's reply is painted. For
    // example, with readPrefix {A,B} and readWord R, the replies to A and B are ignored and R's
    // reply paints PaintTarget(row).
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        SendIgnoringReply(words[i]);
    SendExpecting(words.back(), {ReplyTag::PaintRow, m_model.PaintTarget(row), 0});
}

void CRegisterRowsView::WriteRow(int row)
{
    // WriteWords is empty for a row without writeWord, so nothing is sent. A failed send does not
    // stop the words after it.
    for (std::uint32_t word : m_model.WriteWords(row))
        SendIgnoringReply(word);
}

void CRegisterRowsView::SeqRow(int row) { RecordStep(m_model.SeqEntry(row)); }

void CRegisterRowsView::ClearRow(int row)
{
    // RefreshRow follows the cells, so fields that follow them are reselected from the cleared
    // value.
    m_model.SetValue(row, 0);
    RefreshRow(row);
}

void CRegisterRowsView::RunCommand(int command)
{
    // at() throws std::out_of_range for a command index outside the spec.
    for (std::uint32_t word : m_model.Spec().commands.at(command).words)
        SendIgnoringReply(word);
}

void CRegisterRowsView::SeqCommand(int command) { RecordStep(m_model.CommandSeqEntry(command)); }

void CRegisterRowsView::Choose(int field, int position)
{
    m_model.Choose(field, position);
    const int row = m_model.Spec().fields.at(field).row;
    // A field tied to no row (-1) changes only its selection.
    if (row >= 0)
        RefreshRow(row, false); // the other fields of the row keep what they show
}

void CRegisterRowsView::SetBitsFromHex(int hexField)
{
    const int row = m_model.Spec().hexFields.at(hexField).row;
    // SetValue keeps the value to the row's width: hex 0x1234 in an 8-cell row becomes 0x34.
    m_model.SetValue(row, std::uint32_t(m_form->HexValue(hexField)));
    RefreshRow(row);
}

void CRegisterRowsView::RecordStep(const QString&) {}

// The cell index is not used here. Every hex field tied to the row shows the refreshed value.
void CRegisterRowsView::OnCellClicked(int row, int)
{
    RefreshRow(row);
    const auto& hexFields = m_model.Spec().hexFields;
    for (int h = 0; h < int(hexFields.size()); ++h)
        if (hexFields[h].row == row)
            m_form->ShowHex(h);
}
