/*
 * Places one register's bit cells and their optional headings in equal columns, halving the cells
 * per line when a full line cannot give every cell its least width. m_places (bit and heading
 * flag) is kept index for index with m_items through SetCell, addItem and Taking. PlanFor turns a
 * width into column positions and per-line heights and tops. heightForWidth caches its height per
 * width until invalidate, and setGeometry applies a fresh plan.
 */
#include "BitCellRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace {
// Lines of fewer cells stay whole: halves of them would read as rows of their own.
constexpr int kShortestBreakable = 8;
} // namespace

// bits is raised to at least 1, and a perLine of zero or less puts all bits on one line, so the
// divisions by perLine below never see zero.
BitCellRowLayout::BitCellRowLayout(int bits, int perLine, QWidget* parent)
    : WidthFirstLayout(parent), m_bits(std::max(bits, 1)), m_perLine(perLine > 0 ? perLine : std::max(bits, 1)),
      m_shownPerLine(m_perLine)
{
}

void BitCellRowLayout::SetCell(int bit, QWidget* cell, QWidget* heading)
{
    // A bit outside the register adds nothing, not even its heading.
    if (bit < 0 || bit >= m_bits)
        return;
    for (QWidget* w : {heading, cell}) {
        if (!w)
            continue;
        addChildWidget(w);
        m_places.push_back({bit, w == heading});
        m_items.push_back(new QWidgetItem(w));
    }
    invalidate();
}

void BitCellRowLayout::SetKeepsEmptyColumns(bool keeps)
{
    m_keepsEmptyColumns = keeps;
    invalidate();
}

void BitCellRowLayout::addItem(QLayoutItem* item)
{
    // Only cells mark a bit as taken, so a bit with just a heading still counts as free; with
    // every bit taken, the item shares the highest bit's place.
    std::vector<bool> taken(std::size_t(m_bits), false);
    for (const Place& p : m_places)
        if (!p.heading)
            taken[std::size_t(p.bit)] = true;
    const auto free = std::find(taken.begin(), taken.end(), false);
    m_places.push_back({free == taken.end() ? m_bits - 1 : int(free - taken.begin()), false});
    WidthFirstLayout::addItem(item);
}

void BitCellRowLayout::Taking(int index)
{
    m_places.erase(m_places.begin() + index);
}

void BitCellRowLayout::invalidate()
{
    // Cached heights depend on items, columns and margins, so any change clears them.
    m_heightAt.clear();
    QLayout::invalidate();
}

bool BitCellRowLayout::Breakable() const
{
    return m_perLine >= kShortestBreakable;
}

int BitCellRowLayout::PerLine(bool broken) const
{
    // Halving rounds up: 16 gives 8 and 9 gives 5, with the top line holding the remainder.
    return broken ? (m_perLine + 1) / 2 : m_perLine;
}

int BitCellRowLayout::LineOf(int bit, int perLine) const
{
    const int lines = (m_bits + perLine - 1) / perLine;
    return (lines - 1) - bit / perLine;
}

int BitCellRowLayout::ColumnOf(int bit, int perLine) const
{
    // Column 0 is the leftmost; bit 0 lands in column 7 of 8 and bit 10 in column 5, so a short
    // top line fills from the right.
    return (perLine - 1) - bit % perLine;
}

std::vector<bool> BitCellRowLayout::UsedColumns(int perLine) const
{
    std::vector<bool> used(std::size_t(perLine), m_keepsEmptyColumns);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->isEmpty())
            used[std::size_t(ColumnOf(m_places[i].bit, perLine))] = true;
    return used;
}

int BitCellRowLayout::CellWidth(bool least) const
{
    int width = 0;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            width = std::max(width, least ? item->minimumSize().width() : item->sizeHint().width());
    return width;
}

int BitCellRowLayout::RowWidth(int perLine, int cellWidth) const
{
    const std::vector<bool> used = UsedColumns(perLine);
    const int columns = int(std::count(used.begin(), used.end(), true));
    const QMargins m = contentsMargins();
    return m.left() + m.right() + columns * cellWidth + std::max(0, columns - 1) * Gap();
}

bool BitCellRowLayout::BreaksAt(int width) const
{
    // The test is against one unbroken line at least widths, so lines break only once even those
    // no longer fit.
    return Breakable() && width < RowWidth(PerLine(false), CellWidth(true));
}

QSize BitCellRowLayout::minimumSize() const
{
    const int width = RowWidth(PerLine(Breakable()), CellWidth(true));
    return {width, heightForWidth(width)};
}

QSize BitCellRowLayout::sizeHint() const
{
    const int width = RowWidth(PerLine(false), CellWidth(false));
    return {width, heightForWidth(width)};
}

BitCellRowLayout::Plan BitCellRowLayout::PlanFor(int width) const
{
    Plan plan;
    plan.perLine = PerLine(BreaksAt(width));
    plan.lines = (m_bits + plan.perLine - 1) / plan.perLine;
    const std::vector<bool> used = UsedColumns(plan.perLine);
    // At least one column is assumed, so a row with no visible item never divides by zero.
    const int columns = std::max(1, int(std::count(used.begin(), used.end(), true)));
    const QMargins m = contentsMargins();
    const int gap = Gap();
    const int inner = std::max(0, width - m.left() - m.right() - (columns - 1) * gap);
    // Equal columns; the pixels that do not divide go one each to the leftmost.
    const int even = inner / columns;
    // For example, 103 inner pixels in 4 used columns give 25 each plus 3 spare, so the three
    // leftmost used columns get 26.
    int extra = inner - even * columns;
    plan.columnX.assign(std::size_t(plan.perLine), -1);
    plan.columnWidth.assign(std::size_t(plan.perLine), 0);
    int x = 0;
    for (int c = 0; c < plan.perLine; ++c) {
        if (!used[std::size_t(c)])
            continue;
        const int w = even + (extra > 0 ? 1 : 0);
        if (extra > 0)
            --extra;
        plan.columnX[std::size_t(c)] = x;
        plan.columnWidth[std::size_t(c)] = w;
        x += w + gap;
    }
    plan.headingHeight.assign(std::size_t(plan.lines), 0);
    plan.cellHeight.assign(std::size_t(plan.lines), 0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const QLayoutItem* item = m_items[i];
        if (item->isEmpty())
            continue;
        const std::size_t line = std::size_t(LineOf(m_places[i].bit, plan.perLine));
        const int w = plan.columnWidth[std::size_t(ColumnOf(m_places[i].bit, plan.perLine))];
        // A cell whose caption wraps is as high as its caption at this width, not at its least.
        std::vector<int>& heights = m_places[i].heading ? plan.headingHeight : plan.cellHeight;
        heights[line] = std::max(heights[line], HeightAt(item, w));
    }
    // Each line under the one before it; its headings, where it has any, over its cells.
    plan.lineTop.assign(std::size_t(plan.lines), 0);
    plan.cellTop.assign(std::size_t(plan.lines), 0);
    int y = 0;
    for (std::size_t line = 0; line < std::size_t(plan.lines); ++line) {
        const int heading = plan.headingHeight[line];
        plan.lineTop[line] = y;
        plan.cellTop[line] = y + (heading > 0 ? heading + gap : 0);
        y = plan.cellTop[line] + plan.cellHeight[line] + gap;
    }
    // The gap added after the last line is taken back: one line with 12-pixel headings, 20-pixel
    // cells and a 4-pixel gap ends at y = 40, so the height is 36 plus the margins.
    plan.height = m.top() + (y - gap) + m.bottom();
    return plan;
}

int BitCellRowLayout::heightForWidth(int width) const
{
    // Plans only for a width not seen since the last invalidate.
    auto [at, added] = m_heightAt.try_emplace(width, 0);
    if (added)
        at->second = PlanFor(width).height;
    return at->second;
}

void BitCellRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Plan plan = PlanFor(rect.width());
    // CellsPerLine reports this, the last geometry set rather than the last width measured.
    m_shownPerLine = plan.perLine;
    const QMargins m = contentsMargins();
    const QPoint origin = rect.topLeft() + QPoint(m.left(), m.top());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const std::size_t line = std::size_t(LineOf(m_places[i].bit, plan.perLine));
        const std::size_t column = std::size_t(ColumnOf(m_places[i].bit, plan.perLine));
        const int x = origin.x() + plan.columnX[column];
        if (m_places[i].heading)
            m_items[i]->setGeometry(
                QRect(x, origin.y() + plan.lineTop[line], plan.columnWidth[column], plan.headingHeight[line]));
        else
            m_items[i]->setGeometry(
                QRect(x, origin.y() + plan.cellTop[line], plan.columnWidth[column], plan.cellHeight[line]));
    }
}
