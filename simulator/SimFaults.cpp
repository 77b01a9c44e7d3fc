#include "SimFaults.h"

QStringList SimFaults::Forms()
{
    return {QStringLiteral("drop:N"), QStringLiteral("short:N"), QStringLiteral("stall-write"),
            QStringLiteral("unplug-after:N"), QStringLiteral("reader-errors:N")};
}

bool SimFaults::Parse(const QString& text, SimFaults* faults, QString* problem)
{
    SimFaults parsed;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? entry : entry.left(colon)).trimmed().toLower();
        const QString argument = colon < 0 ? QString() : entry.mid(colon + 1).trimmed();
        bool ok = false;
        const int count = argument.toInt(&ok);
        const bool counted = colon >= 0 && ok && count >= 1 && count <= 1000000;
        auto fail = [&](const QString& why) {
            if (problem)
                *problem = why;
            return false;
        };
        if (name == QLatin1String("stall-write") && colon < 0) {
            parsed.stallWrites = true;
            continue;
        }
        int* target = nullptr;
        if (name == QLatin1String("drop"))
            target = &parsed.dropEvery;
        else if (name == QLatin1String("short"))
            target = &parsed.shortEvery;
        else if (name == QLatin1String("unplug-after"))
            target = &parsed.unplugAfter;
        else if (name == QLatin1String("reader-errors"))
            target = &parsed.readerErrors;
        if (!target)
            return fail(QStringLiteral("unknown fault \"%1\"").arg(entry));
        if (!counted)
            return fail(QStringLiteral("\"%1\" needs a whole number from 1 up, as in %2:3").arg(entry, name));
        *target = count;
    }
    if (faults)
        *faults = parsed;
    return true;
}
