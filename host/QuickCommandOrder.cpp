/*
 * Orders names with a case-insensitive collator for the user's locale. Collator ties are broken by
 * a case-sensitive comparison, so the order is total.
 */
#include "QuickCommandOrder.h"

#include <QCollator>
#include <algorithm>

bool QuickCommandOrder::lessThan(const QString& a, const QString& b)
{
    // A collator must not be shared between threads; one per thread is cheap enough.
    thread_local const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    if (order != 0)
        return order < 0;
    // Example: "Reset" and "reset" tie in the collator; the exact comparison puts "Reset" first
    // because 'R' precedes 'r'.
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList QuickCommandOrder::sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), lessThan);
    return names;
}

int QuickCommandOrder::insertPosition(const QStringList& sortedNames, const QString& name)
{
    // This needs the list ordered by lessThan, as sorted() returns it.
    return int(std::upper_bound(sortedNames.begin(), sortedNames.end(), name, lessThan) - sortedNames.begin());
}
