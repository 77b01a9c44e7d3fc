#pragma once

#include "PluginInterface.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "WindowMessage.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The host as a 24-bit plug-in sees it: send-word and data-word callbacks that record what
// they are given, and helpers that deliver replies, status packets and firmware records the
// way the host's frame does.
struct GateHost
{
    struct Frame
    {
        BitVector bits;
        WordCode code;
    };
    using Command = std::pair<std::uint8_t, std::uint32_t>;

    static bool Send(const BitVector* bits, WordCode code);
    static void DataWord(std::uint8_t command, std::uint32_t value);
    static void Reset();

    static std::vector<Frame> Frames();
    // The 24-bit frame (CRC included) of every single frame sent (code 24).
    static std::vector<std::uint32_t> Words();
    static std::vector<Command> Commands();
    // What Send answers from now on.
    static void SetResult(bool ok);
    // Called with each frame after it was recorded (on the sending thread).
    static void SetOnFrame(std::function<void(const Frame&)> hook);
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

class GateHostWindow : public QWidget, public CMessageTarget
{
public:
    struct Message
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    std::vector<Message> messages;

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QWidget::event(e); }
};

// Each test starts with empty folders, nothing sent, no firmware notice shown yet, and the
// module linked to a recording host; message boxes are recorded, never shown.
class Gate24Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GateHostWindow host;
    RecordingNotifier notices;
    ScopedNotifier scopedNotices{&notices};
};
