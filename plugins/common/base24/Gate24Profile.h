#pragma once

#include "FirmwareVersion.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CBase24View;

// What tells one plug-in's 24-bit views apart: the firmware notices they show, from which
// firmware on their firmware-dependent controls are shown, and how they read dongle status
// packets. Each view is given its plug-in's profile when it is made.
struct Gate24Profile
{
    struct Notice
    {
        enum class When { Below, Exactly };
        When when = When::Below;
        FirmwareVersion version;
        // What the notice says after "SPI Dongle firmware " and the version.
        QString text;

        bool Applies(const FirmwareVersion& v) const { return when == When::Below ? v < version : v == version; }
    };

    // The first notice that applies to a record is shown, at most once per run for all the
    // plug-in's views together.
    std::vector<Notice> notices;
    // With a value, every record tells the views whether the firmware is at least this one
    // (ShowModeControls, ShowPulseControls); without one they are never told.
    std::optional<FirmwareVersion> controlsFrom;
    // Handles a dongle status packet (16 bytes, byte 1 = command); null ignores them.
    void (*statusPacket)(CBase24View& view, const std::uint8_t* packet) = nullptr;

    // The whole message: "SPI Dongle firmware  (vM.m.p) " + text + the closing advice.
    static QString NoticeText(const Notice& notice, const FirmwareVersion& version);
    // The notice that applies to `version`, if any.
    const Notice* NoticeFor(const FirmwareVersion& version) const;

    // Status packets of command 5 carry the two fault lines of the board in bytes 4 (low
    // side) and 5 (high side); a line at 0 is a fault.
    static void FaultLinesOfCommand5(CBase24View& view, const std::uint8_t* packet);
};
