#pragma once

#include "PluginInterface.h"
#include "RecordingHostWindow.h"
#include "WindowMessage.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

// Readable strings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The host as a plug-in sees it: a send-word callback that records what it is given, and a
// main window that records the messages posted to it.
struct FakeHost
{
    struct Sent
    {
        BitVector bits;
        WordCode code;
        std::uint64_t number = 0; // on the wire; 0 when the send failed
    };

    static bool Send(const BitVector* bits, WordCode code);
    static void Reset();
    static std::vector<Sent> SentFrames();
    // The words of the frames sent with code 32, least significant bit first.
    static std::vector<std::uint32_t> Words();
    static std::vector<WordCode> Codes();

    static std::uint32_t WordOf(const BitVector& bits);
    static BitVector BitsOf(std::uint32_t word);

    // What Send answers; and a hook called with every word (any thread) after recording it.
    static void SetResult(bool ok);
    static void SetOnWord(std::function<void(std::uint32_t)> hook);
    // The same for every frame the host took, whatever its code.
    static void SetOnFrame(std::function<void(const Sent&)> hook);
};

// Delivers a 32-bit reply to a view the way the host forwards one (count 32, one byte per bit).
void DeliverReply(QObject* view, std::uint32_t word);
// A status packet or firmware record: a WM_SPI_DATA with count 0.
void DeliverCountZero(QObject* view);

using FakeHostWindow = RecordingHostWindow;
