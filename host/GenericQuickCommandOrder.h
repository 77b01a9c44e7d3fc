#pragma once

#include <QString>
#include <QStringList>

// The order of the quick-command list as users expect it: alphabetical without regard to
// case (names equal but for case keep a stable order among themselves).
class GenericQuickCommandOrder
{
public:
    static bool lessThan(const QString& a, const QString& b);
    static QStringList sorted(QStringList names);
    // Where `name` goes in an already sorted list.
    static int insertPosition(const QStringList& sortedNames, const QString& name);
};
