#pragma once

// What passes between the program and a device plug-in. A plug-in is a shared library
// Plugins/Zelkor<Device>.so exporting the C entry points below; the program binds them by
// name. Strings, string lists and bit vectors belong to the caller; the callee only fills or
// reads them during the call.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QMetaObject;
class QWidget;

// One byte (0 or 1) per bit of a frame; element 0 is the first bit given (plug-ins fill it
// least significant bit first).
using BitVector = std::vector<std::uint8_t>;

// 1..144 frame length in bits; 145..240 keep the packet length; 252/253 clear/set output
// "Data 0"; 254/255 the watchdog frames of the 8-byte generation.
using WordCode = std::uint8_t;

// Host callbacks handed to plug-ins.
//
// Sending a word whose reply the plug-in waits for: claim it first, on the thread that sends
// (WireLedger::Arm, through replies::AwaitedReplies::Send, which also says whose turn at the wire
// the word takes and starts the wait's bound once the word has gone out); the host takes the
// claim as the send starts. The host lets one owner's words be owed at a time (an owner is one
// frame, or a whole burst that counts its own replies). On the interface thread the call never
// waits: a word whose turn has not come waits in the host, in its place in the line, and is
// written when its turn comes; true means it was taken, and should its write fail later, its
// sender hears that the reply will not come and the host tells the user. On a worker thread the
// call waits for the word's turn (at most the bounds and drains of the words ahead of it), and
// a stopped worker's word is not sent. The call runs none of the plug-in's code meanwhile.
// False: the word was not sent, nothing will answer it, and the host has told the user why
// (unless the worker was stopped). A word sent without a claim is matched to no sender.
using SendWordFunction = bool (*)(const BitVector* bits, WordCode code);
using DigitalOutputFunction = void (*)(std::uint32_t values, std::uint32_t mask);
using DataWordFunction = void (*)(std::uint8_t kind, std::uint32_t value);

// Entry points, as the program looks them up by name.
extern "C" {
using InitEntry = int (*)(QWidget* hostWindow, SendWordFunction sendWord);         // "Init"
using SetDigitalOutputFunctionEntry = int (*)(DigitalOutputFunction setOutputs);   // "SetDigitalOutputFunction"
using InitDataWordFunctionEntry = int (*)(DataWordFunction dataWord);              // "InitDataWordFunction"
using GetDeviceNameEntry = int (*)(QString* name);                                 // "GetDeviceName"
using GetRegisterNamesEntry = int (*)(QStringList* names);                         // "GetRegisterNames"
using GetViewClassEntry = int (*)(const QString* groupName, const QMetaObject** runtimeClass); // "GetViewClass"
}

// Plug-ins mark their entry points with this.
#define TAMBOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
