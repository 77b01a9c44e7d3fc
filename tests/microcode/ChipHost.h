#pragma once

#include "MicrocodeChip.h"
#include "PluginInterface.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

// The host as a microcode plug-in sees it, with a simulated chip behind it: every frame sent
// goes to the chip, and the chip's answer goes back to the view as the host would hand it on
// (WM_SPI_DATA with the frame's length). Faults are set by frame number (0 = the first frame
// handed to Send after Reset, sent or not).
class ChipHost
{
public:
    struct Frame
    {
        std::uint32_t value;
        int bits;
        bool operator==(const Frame&) const = default;
    };

    static void Reset(MicrocodeChip* chip, QObject* view);
    static void SetView(QObject* view);
    static bool Send(const BitVector* bits, WordCode code);

    // Replies are held back until DeliverHeld (as a host whose reader is behind).
    static void SetHoldReplies(bool hold);
    static void DeliverHeld();
    static int HeldReplies();

    static void FailSend(int frame);
    // The reply is lost, and the wire tells its sender so at once (FakeWire::Lose).
    static void DropReply(int frame);
    // The reply comes cut short: only its first data byte (the word's top eight bits) came.
    static void CutReply(int frame);
    static void CorruptReply(int frame, std::uint32_t value);
    // Called with each frame's number before it is handled.
    static void SetOnFrame(std::function<void(int frame)> hook);

    // Frames the host sent (not those whose send failed).
    static std::vector<Frame> Frames();
    static int Attempts();
};

// Frames as the chip logged them.
std::vector<ChipHost::Frame> chipFrames(const MicrocodeChip& chip);
// A WM_SPI_DATA reply of `bits` bits, or a status packet.
void deliverReply(QObject* view, std::uint32_t value, int bits);
void deliverStatusPacket(QObject* view, std::uint8_t command, std::uint8_t byte4, std::uint8_t byte0 = 0x80);
