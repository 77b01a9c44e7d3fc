/*
 * Gives a screen reader the log view as a list whose children are made per row on request and
 * registered with Qt's accessibility cache, with their ids kept in m_items by row. child() calls
 * forgetItems() first: it drops every kept item once the view's generation has changed. Once 256
 * items are kept, it also drops those outside the rows in sight, except the current row. The
 * destructor deletes every id still kept.
 */
#include "GenericLogAccessible.h"

#include "GenericLogItemAccessible.h"
#include "GenericLogView.h"

namespace {
// Items kept before those out of sight are let go.
constexpr int kKeptItems = 256;
} // namespace

GenericLogAccessible::GenericLogAccessible(GenericLogView* view) : QAccessibleWidget(view, QAccessible::List)
{
    // Taken here so the first forgetItems() does not take the log for cleared.
    m_generation = view->generation();
}

GenericLogAccessible::~GenericLogAccessible()
{
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* GenericLogAccessible::create(const QString& className, QObject* object)
{
    // The static_cast below rests on this class-name check.
    if (className == QLatin1String("GenericLogView") && object && object->isWidgetType())
        return new GenericLogAccessible(static_cast<GenericLogView*>(object));
    return nullptr;
}

GenericLogView* GenericLogAccessible::view() const
{
    return static_cast<GenericLogView*>(widget());
}

QAccessible::State GenericLogAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

int GenericLogAccessible::childCount() const
{
    return view()->count();
}

void GenericLogAccessible::forgetItems() const
{
    GenericLogView* log = view();
    // A changed generation means every kept item names a line that is gone.
    const bool cleared = log->generation() != m_generation;
    if (!cleared && m_items.size() < kKeptItems)
        return;
    m_generation = log->generation();
    const int top = log->topRow();
    // The test below takes bottom inclusively: top 100 with 20 rows in sight keeps rows 100
    // through 120.
    const int bottom = top + log->rowsInSight();
    for (auto item = m_items.begin(); item != m_items.end();) {
        const int row = item.key();
        // After a clear nothing is kept, not even the current row.
        if (!cleared && ((row >= top && row <= bottom) || row == log->currentRow())) {
            ++item;
            continue;
        }
        QAccessible::deleteAccessibleInterface(item.value());
        // erase() returns the next entry, so the loop goes on without skipping one.
        item = m_items.erase(item);
    }
}

QAccessibleInterface* GenericLogAccessible::child(int index) const
{
    if (index < 0 || index >= view()->count())
        return nullptr;
    // Done before the lookup, so an item made before a clear is never handed back.
    forgetItems();
    if (const auto kept = m_items.constFind(index); kept != m_items.constEnd())
        return QAccessible::accessibleInterface(kept.value());
    auto* item = new GenericLogItemAccessible(view(), index);
    // Qt owns the registered interface; the hash holds only its id, and the destructor deletes it
    // by that id.
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int GenericLogAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const GenericLogItemAccessible*>(child);
    // An item of another list, or one made before a clear, gives -1.
    return item && item->isValid() && item->parent() == this ? item->row() : -1;
}

QAccessibleInterface* GenericLogAccessible::childAt(int x, int y) const
{
    GenericLogView* log = view();
    // childAt() gets global screen coordinates; rowAt() wants viewport ones.
    const QPoint at = log->viewport()->mapFromGlobal(QPoint(x, y));
    if (!log->viewport()->rect().contains(at))
        return nullptr;
    const int row = log->rowAt(at.y());
    return row >= 0 ? child(row) : nullptr;
}

QAccessibleInterface* GenericLogAccessible::focusChild() const
{
    GenericLogView* log = view();
    return log->hasFocus() && log->currentRow() >= 0 ? child(log->currentRow()) : nullptr;
}
