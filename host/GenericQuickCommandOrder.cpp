#include "GenericQuickCommandOrder.h"

#include <QCollator>
#include <algorithm>

namespace {
QCollator makeCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
} // namespace

bool GenericQuickCommandOrder::lessThan(const QString& a, const QString& b)
{
    // Collators are not thread-safe to share; the list is only ordered on the interface thread.
    static const QCollator collator = makeCollator();
    const int order = collator.compare(a, b);
    if (order != 0)
        return order < 0;
    // Names equal to the collator (e.g. "Reset" and "reset") still need one fixed order.
    return a < b;
}

QStringList GenericQuickCommandOrder::sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), lessThan);
    return names;
}

int GenericQuickCommandOrder::insertPosition(const QStringList& sortedNames, const QString& name)
{
    return int(std::upper_bound(sortedNames.begin(), sortedNames.end(), name, lessThan) - sortedNames.begin());
}
