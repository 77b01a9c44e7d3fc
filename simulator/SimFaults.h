#pragma once

#include <QString>
#include <QStringList>

// Faults a user can put into the simulated dongle from the environment:
//   TAMBOR_SIM_FAULTS=drop:3,short:5,stall-write,unplug-after:20,reader-errors:4,late:7:300,latency:20,drop-status:4
// Counts are of SPI words (and their replies), but drop-status's, which are of status packets;
// the host's own frames (version request, exit frame, outputs-only) are not counted. Times are
// in milliseconds.
struct SimFaults
{
    int dropEvery = 0;        // drop:N      every Nth word reply is lost
    int shortEvery = 0;       // short:N     every Nth word reply ends after its first data byte
    bool stallWrites = false; // stall-write no OUT transfer ever completes
    int unplugAfter = 0;      // unplug-after:N  the dongle goes away after its Nth word
    int readerErrors = 0;     // reader-errors:N N reads in a row fail once the version is told
    int lateEvery = 0;        // late:N:MS   every Nth word reply comes lateMs after its word;
    int lateMs = 0;           //             the replies after it wait behind it
    int latencyMs = 0;        // latency:MS  every word reply comes at least MS after its word
    int dropStatusEvery = 0;  // drop-status:N every Nth status packet (a command's answer) is lost

    static constexpr int kMaxCount = 1000000;
    static constexpr int kMaxMs = 60000;

    bool any() const
    {
        return dropEvery || shortEvery || stallWrites || unplugAfter || readerErrors || lateEvery || latencyMs ||
               dropStatusEvery;
    }

    // Parses the comma-separated list; false with `problem` set for an unknown or malformed
    // entry (nothing is then applied).
    static bool Parse(const QString& text, SimFaults* faults, QString* problem);
    // The forms Parse takes, for messages.
    static QStringList Forms();
};
