#pragma once

#include "CoalescedRefresh.h"
#include "FrameworkApi.h"

#include <QStringList>

class QListWidget;

// The lines of a list that fills while the traffic goes on but is bounded by its content (a
// download's status, a listing of one RAM): they reach the list at most once per screen
// refresh, all in one insertion, and the list then shows the newest when it follows them. No
// line is lost: those not in the list yet are kept. A log that grows with the traffic for as
// long as a run lasts is no list widget: its cost would grow with every line (see the generic
// device's session log, GenericLogView).
class TAMBOR_API CoalescedList
{
public:
    CoalescedList(QListWidget* list, bool followNewest);

    void Append(const QString& line);
    // The lines not in the list yet go in now.
    void Flush() { m_refresh.Flush(); }
    // Empties the list, the lines not in it yet included.
    void Clear();
    // Every line, those not in the list yet included.
    QStringList Lines() const;

private:
    void Show();

    QListWidget* m_list;
    bool m_followNewest;
    QStringList m_pending;
    CoalescedRefresh m_refresh;
};
