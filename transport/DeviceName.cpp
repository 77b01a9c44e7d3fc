/*
 * Builds the dongle's location, instance id, interface name and stored id from bus, port path and
 * ids, and tests notice names against them, so discovery and hot-plug compare identical strings.
 * Name tests upper-case the name first, so a stored id must already be upper case, as StoredId
 * makes it.
 */
#include "DeviceName.h"

namespace DeviceName {

QString Location(int bus, const QString& portPath)
{
    return QStringLiteral("%1&%2&0").arg(bus).arg(portPath);
}

static QString Hex4(std::uint16_t value)
{
    // Four upper-case hex digits, zero-padded: 0x17 gives "0017".
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString InstanceId(std::uint16_t vendorId, std::uint16_t productId, const QString& location)
{
    return QStringLiteral("USB\\VID_%1&PID_%2\\%3").arg(Hex4(vendorId), Hex4(productId), location);
}

QString InterfaceName(std::uint16_t vendorId, std::uint16_t productId, const QString& location)
{
    return QStringLiteral("\\\\?\\USB#VID_%1&PID_%2#%3#%4")
        .arg(Hex4(vendorId), Hex4(productId), location, QLatin1String(InterfaceClassGuid));
}

QString StoredId(const QString& instanceId)
{
    QString id = instanceId.toUpper();
    id.replace(QLatin1Char('\\'), QLatin1Char('#'));
    return id;
}

bool IsDongleName(const QString& name)
{
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String("VID_5E9B")) &&
           (upper.contains(QLatin1String("PID_0017")) || upper.contains(QLatin1String("PID_FFFF")));
}

bool NameContainsId(const QString& name, const QString& storedId)
{
    return name.toUpper().contains(storedId);
}

} // namespace DeviceName
