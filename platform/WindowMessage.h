#pragma once

#include "FrameworkApi.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <cstddef>
#include <cstdint>

class QObject;

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_APP = 0x8000;
constexpr UINT WM_SPI_WORD_SENT = WM_APP + 1;
constexpr UINT WM_SPI_DATA = WM_APP + 2;
constexpr UINT WM_SET_WORD_FORMAT = WM_APP + 4;
constexpr UINT WM_SET_START_PULSE_WIDTH = WM_APP + 5;
constexpr UINT WM_SELECT_SPI_PORT = WM_APP + 6;
constexpr UINT WM_LOAD_COMMAND_FILE = WM_APP + 7;

// A window message travelling as a Qt event. When the message carries data, the event owns a
// copy (bytes or text) and lParam is pointed at that copy just before the handler runs, so the
// handler sees the usual (wParam, lParam) pair and nothing crosses threads as a raw pointer.
class TAMBOR_API WindowMessage : public QEvent
{
public:
    enum class Payload { None, Bytes, Text };
    // Payloads up to this size (every reply, every word-sent notice) travel inside the message.
    static constexpr std::size_t kInlineBytes = 160;

    WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    WindowMessage(UINT message, WPARAM wParam, QByteArray bytes);
    // A copy of `size` bytes (`data` may not be null).
    WindowMessage(UINT message, WPARAM wParam, const void* data, std::size_t size);
    WindowMessage(UINT message, WPARAM wParam, QString text);

    // Messages are taken from and given back to a small free list, so that the stream of
    // replies and notices costs no heap allocation per message.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

    static QEvent::Type eventType();

    // lParam as the handler must see it: the payload's address when there is one.
    LPARAM effectiveLParam() const;

    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Payload payload = Payload::None;
    QByteArray bytes;       // a payload too large to travel inside
    QString text;
    std::size_t inlineSize = 0;
    char inlineBytes[kInlineBytes];
};

// Implemented by every object that handles window messages (frame, views).
class TAMBOR_API CMessageTarget
{
public:
    virtual ~CMessageTarget();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Hands a WindowMessage event to target->WindowProc; returns false for any other event.
// Receivers call it first from their event() override.
TAMBOR_API bool DispatchWindowMessage(CMessageTarget* target, QEvent* event);

// Tells a thread sanitizer that an event, perhaps a message posted from another thread, now
// belongs to this thread: Qt's event-queue lock, which orders the hand-over, is invisible to
// it. Whatever reads an event before its receiver does (an application event filter) calls
// this first. Does nothing in other builds.
TAMBOR_API void TakePostedEvent(QEvent* event);

// On the receiver's own thread: a direct call, returning the handler's result.
// From another thread: posted in order (never waits for the receiver) and 0 is returned, so
// lParam must then be a plain value, not an address. Use SendMessageData for data.
TAMBOR_API LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam);

// Like SendMessage with lParam = data. On the receiver's thread the handler sees `data` itself;
// from another thread it sees a copy of `size` bytes that the posted event owns.
TAMBOR_API LRESULT SendMessageData(QObject* target, UINT message, WPARAM wParam, const void* data,
                                   std::size_t size);

TAMBOR_API bool PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam);
TAMBOR_API bool PostMessageData(QObject* target, UINT message, WPARAM wParam, QByteArray bytes);
// The same with a copy of `size` bytes at `data` (no allocation for small payloads).
TAMBOR_API bool PostMessageData(QObject* target, UINT message, WPARAM wParam, const void* data, std::size_t size);
// lParam is a `const QString*` to the owned text while the handler runs.
TAMBOR_API bool PostMessageText(QObject* target, UINT message, WPARAM wParam, QString text);
