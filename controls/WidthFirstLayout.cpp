/*
 * Holds a layout's items in order and owns them, reports sideways growth and height-for-width, and
 * works out the gap between items; placing the items is left to derived layouts.
 */
#include "WidthFirstLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kDefaultGap = 6;
} // namespace

WidthFirstLayout::WidthFirstLayout(QWidget* parent) : QLayout(parent) {}

WidthFirstLayout::~WidthFirstLayout()
{
    // Items still held are owned by the layout; takeAt hands ownership to its caller instead.
    for (QLayoutItem* item : m_items)
        delete item;
}

void WidthFirstLayout::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
    invalidate();
}

int WidthFirstLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* WidthFirstLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* WidthFirstLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Called while the item is still at `index`, so a derived layout can drop what it keeps by
    // position.
    Taking(index);
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

void WidthFirstLayout::Taking(int) {}

Qt::Orientations WidthFirstLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool WidthFirstLayout::hasHeightForWidth() const
{
    return true;
}

void WidthFirstLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
    QLayout::setSpacing(spacing);
}

int WidthFirstLayout::Gap() const
{
    if (m_spacing >= 0)
        return m_spacing;
    const QWidget* owner = parentWidget();
    const int gap = owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : -1;
    // A negative spacing, or a style that answers -1, falls back to 6 pixels.
    return gap >= 0 ? gap : kDefaultGap;
}

int WidthFirstLayout::HeightAt(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width)
                                     : std::max(item->sizeHint().height(), item->minimumSize().height());
}
