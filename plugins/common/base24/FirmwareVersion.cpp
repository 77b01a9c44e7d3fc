/*
 * Formats the version for notices and reads it from record bytes 2 to 4.
 */
#include "FirmwareVersion.h"

QString FirmwareVersion::Text() const
{
    return QString::asprintf(" (v%d.%d.%d) ", major, minor, patch);
}

std::optional<FirmwareVersion> FirmwareVersion::FromRecord(const std::uint8_t* record)
{
    // Null or any other record yields none.
    if (!record || record[1] != 0xFA)
        return std::nullopt;
    return FirmwareVersion{record[2], record[3], record[4]};
}
