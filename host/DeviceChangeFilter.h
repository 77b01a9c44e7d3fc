#pragma once

#include <QString>

// Decides what a device arrival or removal notice means for the dongle connection.
class DeviceChangeFilter
{
public:
    enum class Event { Arrival, RemoveComplete, Other };
    enum class Action { Ignore, Connect, Disconnect };

    // `name` is the notice's device name; `storedId` the id of the connected dongle (upper
    // case, backslashes as '#'), empty when none is connected.
    static Action decide(Event event, const QString& name, const QString& storedId);
};
