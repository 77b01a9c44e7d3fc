#pragma once

#include <QString>
#include <QStringList>

// The order in which name lists are shown (quick commands in the generic and the batch view,
// batch names): alphabetical without regard to case, in the user's language; names equal but
// for case follow one fixed order, so "Reset" and "reset" never swap between fills.
class QuickCommandOrder
{
public:
    static bool lessThan(const QString& a, const QString& b);
    static QStringList sorted(QStringList names);
    // Where `name` goes in an already sorted list (after any equal names).
    static int insertPosition(const QStringList& sortedNames, const QString& name);
};
