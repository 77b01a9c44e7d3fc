#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One personality of the simulated dongle: its USB identity and its firmware.
struct SimProfile
{
    QString name = QStringLiteral("larkspur547");
    std::uint16_t productId = 0x0017;
    std::uint16_t bcdDevice = 0x0200;
    bool hasOutEndpoint = true;
    bool hasInEndpoint = true;     // false: the reader cannot bind 0x81 (a broken device)
    bool programmed = true;        // false: boot loader or unprogrammed (no firmware answers)
    int major = 5, minor = 4, patch = 7;
    bool answersVersion = true;    // false: an old firmware that echoes the version request
    int maxPacketSize = 64;        // wMaxPacketSize of the IN endpoint
    // Faults of discovery.
    bool claimedElsewhere = false; // another process holds it: the probe fails
    bool openFails = false;        // no access rights
    bool descriptorFails = false;  // the descriptor read fails
    // Version after a successful programming (boot loader -> application).
    int programmedMajor = 2, programmedMinor = 0, programmedPatch = 0;

    bool newProtocol() const { return programmed && major >= 5; }

    static SimProfile Gen1();          // 2.0.0, bcdDevice 0x0100, 8-byte packets
    static SimProfile Larkspur4();     // 4.1.0, bcdDevice 0x0200, 8-byte packets
    static SimProfile Larkspur547();   // 5.4.7 (the default)
    static SimProfile Larkspur560();   // 5.6.0
    static SimProfile Legacy();        // never answers the version request
    static SimProfile BootLoader();    // product id 0xFFFF, no OUT endpoint
    static SimProfile Unprogrammed();  // product id 0x0017, no OUT endpoint
    // By name ("gen1", "larkspur4", "larkspur547", "larkspur560", "legacy", "bootloader",
    // "unprogrammed"); the default for an unknown name.
    static SimProfile Named(const QString& name);
    // Every name Named knows, and whether `name` is one of them (case and blanks aside).
    static QStringList Names();
    static bool IsKnown(const QString& name);
    // The profile part of TAMBOR_USB_BACKEND=sim:<profile> (empty for plain "sim").
    static QString NameFromEnvironment();
    // A programmed dongle reporting firmware "M.m.p" (generation chosen by the major).
    static SimProfile WithFirmware(const QString& version);
    // TAMBOR_USB_BACKEND=sim[:profile], TAMBOR_SIM_FIRMWARE=M.m.p (default 5.4.7),
    // TAMBOR_SIM_BOOTLOADER=1.
    static SimProfile FromEnvironment();
};
