#pragma once

#include "PluginInterface.h"
#include "SpiSettings.h"

#include <cstdint>

class QWidget;

// What the views and runners of the program need of the application object. CTamborApp
// implements it; tests install a fake. Every call may come from any thread.
class HostServices
{
public:
    virtual ~HostServices() = default;

    // The single entry of every SPI word (see WordCode). False after the failure notice. The
    // word is the one its sender claimed on this thread, if any (see SendWordFunction): the
    // claim is taken as the send starts. From the interface thread it never waits: a word whose
    // turn has not come waits in the transport. From a worker it waits for its turn while
    // another owner's replies are owed (at most their bounds and drains), unless the worker is
    // stopped (then false, with no notice).
    virtual bool SendSpiWord(const BitVector& bits, WordCode code) = 0;
    // The same for a word of the host's own (the generic view, the batch runner): its reply
    // reaches the generic views only, never a device view shown meanwhile as its read.
    virtual bool SendHostWord(const BitVector& bits, WordCode code) { return SendSpiWord(bits, code); }
    // Sends the outputs-only frame with the current output levels.
    virtual bool SendDigitalOutputs() = 0;
    // Sets the outputs selected by `mask` (bits 0..8) to `values` and sends the outputs-only
    // frame: the one output state shared by the generic view, the batch runner and plug-ins.
    virtual void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) = 0;
    // Current levels of outputs 0..8 (bit i = output i).
    virtual std::uint32_t DigitalOutputs() const = 0;
    // A 16-byte dongle command packet (firmware 5 and up; otherwise nothing is sent).
    virtual void SendDataWordCommand(std::uint8_t kind, std::uint32_t value) = 0;
    // Writes a raw packet; true when it completed.
    virtual bool WritePacket(const std::uint8_t* bytes, int count) = 0;

    virtual void SetWordLength(int bits) = 0;
    virtual int CurrentFrameLength() const = 0;
    virtual SpiSettings GetSpiSettings() const = 0;
    virtual void SetSpiSettings(const SpiSettings& settings) = 0;
    virtual int SpiPort() const = 0;
    virtual void SetSpiPort(int port) = 0;

    virtual bool NewProtocol() const = 0;   // firmware major 5 or above, known
    virtual int FirmwareMajor() const = 0;  // 0 until the version reply
    virtual int DongleState() const = 0;    // 0 operational, 1 not found, 2 needs programming
    virtual bool SendFailed() const = 0;    // outcome of the last send
    // Records a send that failed before it reached SendSpiWord (e.g. a view that found no
    // firmware version), so the batch runner sees it like any other failure.
    virtual void SetSendFailed(bool failed) { (void)failed; }

    // The main frame (target of WM_SET_WORD_FORMAT and friends); may be null in tests.
    virtual QWidget* MainWindow() const = 0;

    // The services in use; null until the application (or a test) installs one.
    static HostServices* instance();
    static void setInstance(HostServices* services);
};
