#include "CBrenlowBaseView.h"

#include "BrenlowHost.h"
#include "CColorStatic.h"
#include "CWrapBitCell.h"
#include "CWrapLabel.h"
#include "UserNotifier.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
const char* const kSendFailedText =
    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected to your computer.";

// While shown, a view keeps exactly one reply of the 16-bit word.
constexpr std::size_t kReplyBits = 16;

QString shownText(const char* text)
{
    return QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void reportSendFailure(BrenlowHost& host)
{
    userNotifier().message(QString::fromLatin1(kSendFailedText), NoticeIcon::Exclamation);
    host.SetSendFailed(true);
}
} // namespace

CBrenlowBaseView::CBrenlowBaseView(QWidget* parent) : CFormView(parent)
{
    BuildForm();
}

CBrenlowBaseView::CBrenlowBaseView(const BrenlowViewTable& table, QWidget* parent)
    : CFormView(parent), m_table(&table)
{
    BuildForm();
}

CBrenlowBaseView::~CBrenlowBaseView() = default;

void CBrenlowBaseView::BuildForm()
{
    // Cells keep their captions whole: a view wider than the window scrolls in the frame.
    auto* content = new QWidget;
    SetScrollingPage(content);
    auto* contentLayout = new QVBoxLayout(content);
    m_formLayout = contentLayout;
    if (!m_table)
        return;
    if (m_table->formCaption) {
        auto* form = new QGroupBox(QString::fromLatin1(m_table->formCaption), content);
        contentLayout->addWidget(form);
        m_formLayout = new QVBoxLayout(form);
    }

    m_rows.resize(m_table->rows.size());
    QGroupBox* frame = nullptr;
    QGridLayout* grid = nullptr;
    const char* frameCaption = nullptr;
    int gridRow = 0;
    // The rows of a box share its columns: all their cells are equally wide.
    std::vector<std::vector<CWrapBitCell*>> boxCells;
    for (std::size_t r = 0; r < m_table->rows.size(); ++r) {
        const BrenlowRow& row = m_table->rows[r];
        RowWidgets& widgets = m_rows[r];
        const bool newFrame = m_table->framedRows
                                  ? (!grid || qstrcmp(frameCaption, row.box) != 0)
                                  : !grid;
        if (newFrame) {
            QWidget* holder;
            if (m_table->framedRows) {
                frame = new QGroupBox(QString::fromLatin1(row.box));
                holder = frame;
            } else {
                frame = nullptr;
                holder = new QWidget;
            }
            m_formLayout->addWidget(holder);
            grid = new QGridLayout(holder);
            // Rows without a frame keep the form's margin, not one more inside it.
            if (!frame)
                grid->setContentsMargins(0, 0, 0, 0);
            // The eight bit columns share the width evenly, so a cell with a short caption
            // ("x") is not squeezed beside one with a long caption.
            for (int column = 1; column <= 8; ++column)
                grid->setColumnStretch(column, 1);
            frameCaption = row.box;
            gridRow = 0;
            boxCells.emplace_back();
        }
        widgets.frame = frame;
        QWidget* holder = grid->parentWidget();

        if (row.label) {
            // "Automatic Parameters" in two lines leaves the cells the room of a narrow window.
            grid->addWidget(new CWrapLabel(shownText(row.label), holder), gridRow, 0);
        }
        for (int bit = 0; bit < 8; ++bit) {
            // Wrapping at the width its column gets, and where a word does not fit, in the
            // row's smaller font: eight even columns with Read and Write fit a narrow window.
            auto* cell = new CWrapBitCell(row.caption(bit), holder);
            cell->FitLongWords();
            widgets.cells[static_cast<std::size_t>(bit)] = cell;
            boxCells.back().push_back(cell);
            grid->addWidget(cell, gridRow, 1 + (7 - bit)); // bit 7 leftmost
        }
        widgets.read = new QPushButton(QStringLiteral("Read"), holder);
        grid->addWidget(widgets.read, gridRow, 9);
        const int index = static_cast<int>(r);
        connect(widgets.read, &QPushButton::clicked, this, [this, index] { ReadRow(index); });
        if (row.write != BrenlowWrite::None) {
            widgets.write = new QPushButton(QStringLiteral("Write"), holder);
            widgets.write->setEnabled(row.write == BrenlowWrite::Enabled);
            grid->addWidget(widgets.write, gridRow, 10);
            connect(widgets.write, &QPushButton::clicked, this, [this, index] { WriteRow(index); });
        }
        ++gridRow;
    }
    for (const auto& cells : boxCells)
        CWrapBitCell::ShareWidth(cells);
    m_formLayout->addStretch(1);
}

CColorStatic* CBrenlowBaseView::Cell(int row, int bit) const
{
    if (row < 0 || row >= RowCount() || bit < 0 || bit > 7)
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(bit)];
}

QPushButton* CBrenlowBaseView::ReadButton(int row) const
{
    return (row >= 0 && row < RowCount()) ? m_rows[static_cast<std::size_t>(row)].read : nullptr;
}

QPushButton* CBrenlowBaseView::WriteButton(int row) const
{
    return (row >= 0 && row < RowCount()) ? m_rows[static_cast<std::size_t>(row)].write : nullptr;
}

QGroupBox* CBrenlowBaseView::RowFrame(int row) const
{
    return (row >= 0 && row < RowCount()) ? m_rows[static_cast<std::size_t>(row)].frame : nullptr;
}

std::uint8_t CBrenlowBaseView::RowData(int row) const
{
    std::uint8_t data = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (CColorStatic* cell = Cell(row, bit); cell && cell->IsSet())
            data = static_cast<std::uint8_t>(data | (1u << bit));
    }
    return data;
}

void CBrenlowBaseView::ReadRow(int row)
{
    if (!m_table || row < 0 || row >= RowCount())
        return;
    const BrenlowRow& spec = m_table->rows[static_cast<std::size_t>(row)];
    // Set before the word leaves, so that its reply finds them.
    replyPending = true;
    pendingGroup = spec.code;
    if (!m_awaited.Send(spec.code, [&] { return SendFrame16(BrenlowRegisterTables::ReadWord(spec)); }))
        replyPending = false;
}

void CBrenlowBaseView::WriteRow(int row)
{
    if (!m_table || row < 0 || row >= RowCount())
        return;
    const BrenlowRow& spec = m_table->rows[static_cast<std::size_t>(row)];
    if (spec.write != BrenlowWrite::Enabled)
        return;
    SendWord16(BrenlowRegisterTables::WriteWord(spec, RowData(row)));
}

bool CBrenlowBaseView::SendFrame16(unsigned word)
{
    BrenlowHost& host = BrenlowHost::instance();
    const BitVector bits = BrenlowRegisterTables::BitsOfWord(word);
    if (host.FirmwareMajor() == 0) {
        // No version reply yet: the packet generation is unknown, so nothing may go out.
        reportSendFailure(host);
        return false;
    }
    switch (host.SendWord16(bits)) {
    case BrenlowHost::SendResult::Sent:
        host.SetSendFailed(false);
        return true;
    case BrenlowHost::SendResult::Failed:
        reportSendFailure(host);
        return false;
    case BrenlowHost::SendResult::FailedReported:
        return false;
    }
    return false;
}

void CBrenlowBaseView::PaintReply()
{
    if (!m_table)
        return;
    for (std::size_t r = 0; r < m_table->rows.size(); ++r) {
        if (m_table->rows[r].code != pendingGroup)
            continue;
        for (int bit = 0; bit < 8; ++bit) {
            const bool on = static_cast<std::size_t>(bit) < m_replyBits.size()
                            && m_replyBits[static_cast<std::size_t>(bit)] != 0;
            m_rows[r].cells[static_cast<std::size_t>(bit)]->SetState(on);
        }
        return;
    }
}

void CBrenlowBaseView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    initialised = true;
}

void CBrenlowBaseView::OnShowWindow(bool show)
{
    CFormView::OnShowWindow(show);
    if (show) {
        BrenlowHost::instance().SetWordFormat16();
        m_replyBits.resize(kReplyBits, 0);
    } else {
        // Replies now go to the view shown instead: a read left pending is over.
        m_awaited.Clear();
        replyPending = false;
    }
}

LRESULT CBrenlowBaseView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const std::size_t count = wParam & 0xFF;
    // A count of 0 is the firmware record after a view switch or a dongle status packet:
    // neither is the reply to a read.
    if (count == 0 || lParam == 0)
        return 0;
    const auto* bits = reinterpret_cast<const std::uint8_t*>(lParam);
    if (m_replyBits.size() < kReplyBits)
        m_replyBits.resize(kReplyBits, 0);
    const std::size_t copied = std::min(count, m_replyBits.size());
    std::copy(bits, bits + copied, m_replyBits.begin());
    const auto read = m_awaited.Take();
    if (read && replyPending && *read == pendingGroup) {
        replyPending = false;
        PaintReply();
    }
    return 0;
}
