#pragma once

#include "PluginInterface.h"
#include "RecordingHostWindow.h"
#include "WindowMessage.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <ostream>
#include <vector>

// Readable strings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The host as a small plug-in sees it: the three callbacks and the pauses of a view, all
// written to one log in the order they happen, as lines a test compares:
//   "spi <code> <word hex>"    a frame through the send-word callback
//   "out <values hex>/<mask hex>"  the digital-output callback
//   "cmd <command> <value hex>"    the data-word callback
//   "sleep <ms>"
struct SmallFakeHost
{
    static bool Send(const BitVector* bits, WordCode code);
    static void SetOutputs(std::uint32_t values, std::uint32_t mask);
    static void DataWord(std::uint8_t command, std::uint32_t value);
    static void Sleep(int ms);

    static void Reset();
    static QStringList Log();
    // What Send answers.
    static void SetResult(bool ok);
};

// Hands a view a reply of `count` bits (element i = bit i of `word`) as the host forwards one.
void DeliverReply(QObject* view, std::uint64_t word, int count);
// Hands a view a message with these raw bytes and wParam, as the host forwards a status
// packet or the firmware record.
void DeliverRaw(QObject* view, WPARAM wParam, std::vector<std::uint8_t> bytes);

// Clicks the control named `id` in `view` as a user would (a radio button on its indicator);
// a control that is not there fails the test.
void ClickControl(QWidget* view, int id);

using SmallHostWindow = RecordingHostWindow;
