/*
 * Parses the simulated dongle's fault list from text into a SimFaults value, and lists the
 * accepted forms for messages. Parse fills a local copy entry by entry. It copies that out only
 * after every entry has passed, so a malformed list leaves the caller's value untouched. With a
 * null target it only validates.
 */
#include "SimFaults.h"

QStringList SimFaults::Forms()
{
    return {QStringLiteral("drop:N"),          QStringLiteral("short:N"),         QStringLiteral("stall-write"),
            QStringLiteral("unplug-after:N"),  QStringLiteral("reader-errors:N"), QStringLiteral("late:N:MS"),
            QStringLiteral("latency:MS"),      QStringLiteral("drop-status:N")};
}

namespace {

// A whole number within [low, high], or nothing.
bool WholeNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

} // namespace

bool SimFaults::Parse(const QString& text, SimFaults* faults, QString* problem)
{
    SimFaults parsed;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : entries) {
        const QString entry = raw.trimmed();
        // Entries are trimmed, so a blank between commas, as in "drop:3, ,short:5", is skipped
        // like an empty one.
        if (entry.isEmpty())
            continue;
        const int colon = entry.indexOf(QLatin1Char(':'));
        // Names are compared in lower case. Everything after the first colon is the argument, so
        // late keeps its second colon for its own split.
        const QString name = (colon < 0 ? entry : entry.left(colon)).trimmed().toLower();
        const QString argument = colon < 0 ? QString() : entry.mid(colon + 1).trimmed();
        auto fail = [&](const QString& why) {
            if (problem)
                *problem = why;
            return false;
        };
        // stall-write takes no argument. Written with a colon, it matches none of the names below
        // and is refused as unknown.
        if (name == QLatin1String("stall-write") && colon < 0) {
            parsed.stallWrites = true;
            continue;
        }
        if (name == QLatin1String("late")) {
            // Example: "late:7:300" gives the argument "7:300" and the parts 7 and 300, so every
            // seventh reply waits 300 ms.
            const QStringList parts = argument.split(QLatin1Char(':'));
            int every = 0, ms = 0;
            if (colon < 0 || parts.size() != 2 || !WholeNumber(parts[0], 1, kMaxCount, &every) ||
                !WholeNumber(parts[1], 1, kMaxMs, &ms))
                return fail(QStringLiteral("\"%1\" needs a count from 1 up and a time from 1 to %2 ms, as in late:3:200")
                                .arg(entry)
                                .arg(kMaxMs));
            parsed.lateEvery = every;
            parsed.lateMs = ms;
            continue;
        }
        if (name == QLatin1String("latency")) {
            int ms = 0;
            if (colon < 0 || !WholeNumber(argument, 1, kMaxMs, &ms))
                return fail(QStringLiteral("\"%1\" needs a time from 1 to %2 ms, as in latency:50").arg(entry).arg(kMaxMs));
            parsed.latencyMs = ms;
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
        else if (name == QLatin1String("drop-status"))
            target = &parsed.dropStatusEvery;
        if (!target)
            return fail(QStringLiteral("unknown fault \"%1\"").arg(entry));
        // A repeated fault keeps its last value: "drop:3,drop:5" leaves dropEvery at 5.
        int count = 0;
        if (colon < 0 || !WholeNumber(argument, 1, kMaxCount, &count))
            return fail(QStringLiteral("\"%1\" needs a whole number from 1 up, as in %2:3").arg(entry, name));
        *target = count;
    }
    if (faults)
        *faults = parsed;
    return true;
}
