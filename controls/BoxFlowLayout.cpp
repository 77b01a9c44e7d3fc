/*
 * Flows the visible items into lines, each holding as many as fit side by side at their least
 * widths, then shares the line's width among them. Arrange does all the placing for a width, in
 * rects inside the margins. heightForWidth reads the lowest rect edge, and setGeometry shifts the
 * rects to the layout's origin. Nothing is cached, so every call arranges afresh.
 */
#include "BoxFlowLayout.h"

#include <algorithm>

namespace {
// The width a box asks for: its hint, never less than its least.
int hintedWidth(const QLayoutItem* item)
{
    // Raising a hint below the least width keeps hint minus least never negative in the shares
    // below.
    return std::max(item->sizeHint().width(), item->minimumSize().width());
}
} // namespace

std::vector<BoxFlowLayout::Placed> BoxFlowLayout::Arrange(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    const int gap = Gap();
    std::vector<Placed> placed;
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            shown.push_back(item);
    int y = 0;
    for (std::size_t first = 0; first < shown.size();) {
        // As many boxes as fit at their least widths; one at least.
        std::size_t end = first + 1;
        int least = shown[first]->minimumSize().width();
        while (end < shown.size() && least + gap + shown[end]->minimumSize().width() <= inner)
            least += gap + shown[end++]->minimumSize().width();
        // The room of the boxes, and their least and hinted widths together, without the gaps.
        const int count = int(end - first);
        const int room = inner - (count - 1) * gap;
        const int lesser = least - (count - 1) * gap;
        int hinted = 0;
        for (std::size_t i = first; i < end; ++i)
            hinted += hintedWidth(shown[i]);
        // Up to their hints in proportion to what they lack, then the rest alike.
        std::vector<int> widths;
        // Short of the hints, each box gets its least width plus the same fraction of its
        // shortfall: two boxes of least 50 and hint 100 in 150 pixels of room get 50 + 50*50/100 =
        // 75 each.
        for (std::size_t i = first; i < end; ++i) {
            const int min = shown[i]->minimumSize().width();
            const int hint = hintedWidth(shown[i]);
            // With room to spare, each box gets its hint plus an equal share of the surplus; the
            // remainder of that division stays unused.
            if (room >= hinted)
                widths.push_back(hint + (room - hinted) / count);
            else
                widths.push_back(hinted > lesser ? min + (hint - min) * std::max(0, room - lesser) / (hinted - lesser) : min);
        }
        int lineHeight = 0;
        for (std::size_t i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, HeightAt(shown[i], widths[i - first]));
        int x = 0;
        for (std::size_t i = first; i < end; ++i) {
            placed.push_back({shown[i], QRect(x, y, widths[i - first], lineHeight)});
            x += widths[i - first] + gap;
        }
        y += lineHeight + gap;
        first = end;
    }
    return placed;
}

QSize BoxFlowLayout::minimumSize() const
{
    // The widest least width alone, so at this width every box may stand on a line of its own.
    int width = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize BoxFlowLayout::sizeHint() const
{
    int width = 0;
    int count = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) {
            width += hintedWidth(item);
            ++count;
        }
    const QMargins m = contentsMargins();
    width += m.left() + m.right() + std::max(0, count - 1) * Gap();
    return {width, heightForWidth(width)};
}

int BoxFlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    int bottom = 0;
    for (const Placed& p : Arrange(width))
        bottom = std::max(bottom, p.rect.bottom() + 1);
    return bottom + m.top() + m.bottom();
}

void BoxFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QMargins m = contentsMargins();
    for (const Placed& p : Arrange(rect.width()))
        p.item->setGeometry(p.rect.translated(rect.left() + m.left(), rect.top() + m.top()));
}
