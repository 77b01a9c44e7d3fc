#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// The dongle firmware version from the record the host hands every view after a switch
// (0x80, 0xFA, major, minor, patch). Compared part by part: 5.3.20 is older than 5.5.0.
struct FirmwareVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    auto operator<=>(const FirmwareVersion&) const = default;

    // " (v5.4.7) ", as the notices show it.
    QString Text() const;
    // The version of a record; none unless byte 1 is 0xFA (a record before the dongle has
    // answered is all zero).
    static std::optional<FirmwareVersion> FromRecord(const std::uint8_t* record);
};
