/*
 * Lines wait in m_pending until the refresh timer runs Show, which adds them all in one call;
 * Lines gives the listed lines followed by the waiting ones, in order.
 */
#include "CoalescedList.h"

#include <QListWidget>

CoalescedList::CoalescedList(QListWidget* list, bool followNewest)
    : m_list(list), m_followNewest(followNewest), m_refresh([this] { Show(); })
{
}

void CoalescedList::Append(const QString& line)
{
    m_pending.append(line);
    m_refresh.Schedule();
}

void CoalescedList::Clear()
{
    // Cancelled first, so no Show still due adds lines that were just thrown away.
    m_refresh.Cancel();
    m_pending.clear();
    m_list->clear();
}

QStringList CoalescedList::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines + m_pending;
}

void CoalescedList::Show()
{
    m_list->addItems(m_pending);
    m_pending.clear();
    if (m_followNewest)
        m_list->scrollToBottom();
}
