#include "BoxFlowLayout.h"

#include <algorithm>

namespace {
constexpr int kDefaultGap = 6;

int heightAt(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width)
                                     : std::max(item->sizeHint().height(), item->minimumSize().height());
}
} // namespace

BoxFlowLayout::BoxFlowLayout(QWidget* parent) : QLayout(parent) {}

BoxFlowLayout::~BoxFlowLayout()
{
    for (QLayoutItem* item : m_items)
        delete item;
}

void BoxFlowLayout::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
    invalidate();
}

int BoxFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* BoxFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* BoxFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

int BoxFlowLayout::Gap() const
{
    const int gap = spacing();
    return gap >= 0 ? gap : kDefaultGap;
}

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
        int hinted = 0;
        for (std::size_t i = first; i < end; ++i)
            hinted += std::max(shown[i]->sizeHint().width(), shown[i]->minimumSize().width());
        const int room = inner - int(end - first - 1) * gap;
        // Up to their hints in proportion to what they lack, then the rest alike.
        std::vector<int> widths;
        for (std::size_t i = first; i < end; ++i) {
            const int min = shown[i]->minimumSize().width();
            const int hint = std::max(shown[i]->sizeHint().width(), min);
            const int lesser = least - int(end - first - 1) * gap;
            if (room >= hinted)
                widths.push_back(hint + (room - hinted) / int(end - first));
            else
                widths.push_back(hinted > lesser ? min + (hint - min) * std::max(0, room - lesser) / (hinted - lesser) : min);
        }
        int lineHeight = 0;
        for (std::size_t i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, heightAt(shown[i], widths[i - first]));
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
            width += std::max(item->sizeHint().width(), item->minimumSize().width());
            ++count;
        }
    const QMargins m = contentsMargins();
    width += m.left() + m.right() + std::max(0, count - 1) * Gap();
    return {width, heightForWidth(width)};
}

Qt::Orientations BoxFlowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool BoxFlowLayout::hasHeightForWidth() const
{
    return true;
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
