#include "DeviceChangeFilter.h"

DeviceChangeFilter::Action DeviceChangeFilter::decide(Event event, const QString& name, const QString& storedId)
{
    if (event == Event::Other)
        return Action::Ignore;
    // Compared in the stored id's form: upper case, backslashes as '#'.
    QString upper = name.toUpper();
    upper.replace(QLatin1Char('\\'), QLatin1Char('#'));
    if (!upper.contains(QLatin1String("VID_5E9B")))
        return Action::Ignore;
    if (!upper.contains(QLatin1String("PID_0017")) && !upper.contains(QLatin1String("PID_FFFF")))
        return Action::Ignore;
    if (event == Event::Arrival)
        return storedId.isEmpty() ? Action::Connect : Action::Ignore;
    // An empty id would be "contained" in every name: with nothing connected a removal
    // concerns no dongle of ours.
    if (storedId.isEmpty() || !upper.contains(storedId))
        return Action::Ignore;
    return Action::Disconnect;
}
