/*
 * Shows the off/on control register table and swaps four bit-cell captions according to the chip
 * the host reports, refreshing them once at the first initial update and again on each later show.
 */
#include "CBrenlowOffOnPower.h"

#include "BrenlowHost.h"
#include "CColorStatic.h"

namespace {
struct ChipLabel
{
    int row;
    int bit;
    const char* brenlowCaption; // "x" on "Caddox"
};

// Entries are row and bit pairs; Cell returns nullptr for a pair outside the table, so such an
// entry is skipped.
constexpr ChipLabel kChipLabels[] = {
    {0, 1, "IGN2\r\n0/1"},
    {0, 6, "INJ2\r\n0/1"},
    {3, 1, "IGN2\r\nOff/On"},
    {3, 6, "INJ2\r\nOff/On"},
};
} // namespace

CBrenlowOffOnPower::CBrenlowOffOnPower(QWidget* parent)
    : CBrenlowBaseView(BrenlowRegisterTables::OffOnPower(), parent)
{
}

void CBrenlowOffOnPower::UpdateChipLabels()
{
    const std::optional<bool> otherChip = BrenlowHost::instance().OtherChip();
    if (!otherChip)
        return;
    for (const ChipLabel& label : kChipLabels) {
        if (CColorStatic* cell = Cell(label.row, label.bit))
            cell->SetWindowText(*otherChip ? QStringLiteral("x") : QString::fromLatin1(label.brenlowCaption));
    }
}

void CBrenlowOffOnPower::OnInitialUpdate()
{
    // Read before the base call sets initialised, so captions are refreshed here only on the first
    // initial update.
    const bool first = !initialised;
    CBrenlowBaseView::OnInitialUpdate();
    if (first)
        UpdateChipLabels();
}

void CBrenlowOffOnPower::OnShowWindow(bool show)
{
    CBrenlowBaseView::OnShowWindow(show);
    if (show && initialised)
        UpdateChipLabels();
}
