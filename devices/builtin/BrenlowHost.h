#pragma once

#include "PluginInterface.h"

#include <optional>

// What the built-in Brenlow/Caddox views need of the program. The application implements it
// (or installs HostServicesBrenlowHost); tests install a fake. Called on the interface thread.
class BrenlowHost
{
public:
    enum class SendResult {
        Sent,           // the frame was written
        Failed,         // nothing written, the user has not been told yet
        FailedReported, // nothing written; the host already told the user and set its flag
    };

    virtual ~BrenlowHost();

    // 16-bit words and SPI type 1 (spiType 0): word code, word length and the frame's word bar.
    virtual void SetWordFormat16() = 0;
    // The dongle's firmware major version; 0 until its version reply has arrived.
    virtual int FirmwareMajor() const = 0;
    // Writes one 16-bit frame (16 elements, element i = bit i) with word code and word length
    // 16, in the packet generation of the dongle's firmware, holding the writer's lock like
    // every other sender.
    virtual SendResult SendWord16(const BitVector& bits) = 0;
    // The host's failure flag: true after a failed send, false after a successful one.
    virtual void SetSendFailed(bool failed) = 0;
    // The frame's other-chip flag (true while "Caddox" is the selected built-in device);
    // nothing when there is no main frame to ask.
    virtual std::optional<bool> OtherChip() const = 0;

    // The host in use: the installed one, else an adapter over HostServices::instance().
    static BrenlowHost& instance();
    // Installs `host` (not owned); nullptr restores the adapter.
    static void setInstance(BrenlowHost* host);
};
