#pragma once

#include "FakeHost.h"
#include "PluginInterface.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "WindowMessage.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The host as a 24-bit plug-in sees it: the recording send-word callback of FakeHost, a
// data-word callback that records the dongle commands, and helpers that deliver replies,
// status packets and firmware records the way the host's frame does.
struct GateHost
{
    using Command = std::pair<std::uint8_t, std::uint32_t>;

    static void DataWord(std::uint8_t command, std::uint32_t value);
    static std::vector<Command> Commands();
    // The 24-bit frame (CRC included) of every single frame sent (code 24).
    static std::vector<std::uint32_t> Words();
    // Every transfer the host took: its code and its frames (CRC included), device 1 first.
    struct Transfer
    {
        int code = 0;
        std::vector<std::uint32_t> frames;
        bool operator==(const Transfer&) const = default;
    };
    static std::vector<Transfer> Transfers();
    // Forgets what was sent and given (FakeHost included).
    static void Reset();
};

// An SPI reply of `bits` bits whose frames are `frames` (frame k in entries 24k..24k+23).
void DeliverFrames(QObject* view, const std::vector<std::uint32_t>& frames, int bits = -1);
// A reply of one frame whose data bits (17..8) are `data`.
void DeliverData(QObject* view, std::uint32_t data);
// The record the host sends after every view switch: 0x80 0xFA major minor patch.
void DeliverRecord(QObject* view, int major, int minor, int patch);
void DeliverRawRecord(QObject* view, const std::vector<std::uint8_t>& record);
// A dongle status packet: 16 bytes, 0x80, command, 0, 0, byte4, byte5, 0 ...
void DeliverStatus(QObject* view, std::uint8_t command, std::uint8_t byte4, std::uint8_t byte5);

class JorvaneChip;
// One transfer of `length` bits clocked through the simulated chain as the dongle clocks it
// (most significant bit first); the reply's frames, device 1 first.
std::vector<std::uint32_t> ClockThrough(JorvaneChip& chip, const BitVector& bits, std::uint32_t length);
// From now on every transfer the recording host takes goes through `chip`, and its reply is
// posted to the view `target()` returns, as the host's reader hands replies on.
void AnswerFromChip(JorvaneChip& chip, std::function<QObject*()> target);

// Each test starts with empty folders, nothing sent, no firmware notice shown yet, and the
// module linked to the recording host; message boxes are recorded, never shown.
class Gate24Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    FakeHostWindow host;
    RecordingNotifier notices;
    ScopedNotifier scopedNotices{&notices};
};
