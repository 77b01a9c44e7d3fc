/*
 * One row's interface holds the view through a QPointer, together with the view's generation at
 * creation. isValid() turns false once the view is gone, cleared (its generation changed) or
 * shorter than the row. text(), rect() and state() then answer empty or invalid.
 */
#include "GenericLogItemAccessible.h"

#include "GenericLogView.h"

#include <QWindow>

GenericLogItemAccessible::GenericLogItemAccessible(GenericLogView* view, int row)
    : m_view(view), m_row(row), m_generation(view->generation())
{
}

bool GenericLogItemAccessible::isValid() const
{
    // Row 5 is invalid while the view counts 5 rows.
    return m_view && m_view->generation() == m_generation && m_row < m_view->count();
}

QWindow* GenericLogItemAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GenericLogItemAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString GenericLogItemAccessible::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Name && isValid() ? m_view->line(m_row) : QString();
}

QRect GenericLogItemAccessible::rect() const
{
    if (!isValid())
        return {};
    QWidget* viewport = m_view->viewport();
    const QRect inView = m_view->rowRect(m_row).intersected(viewport->rect());
    // Clipped to the viewport and mapped to screen coordinates; a row scrolled out of sight gives
    // an empty rect.
    return inView.isEmpty() ? QRect() : QRect(viewport->mapToGlobal(inView.topLeft()), inView.size());
}

QAccessible::State GenericLogItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = m_view->isPicked(m_row);
    state.focused = m_view->hasFocus() && m_view->currentRow() == m_row;
    // Uses the same clip as rect(), so an item is offscreen exactly when its rect is empty.
    state.offscreen = m_view->rowRect(m_row).intersected(m_view->viewport()->rect()).isEmpty();
    return state;
}
