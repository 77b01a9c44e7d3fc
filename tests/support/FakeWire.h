#pragma once

#include "WindowMessage.h"
#include "WireLedger.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <functional>

class QObject;

// The wire as tests without the program see it: a fake host's send gives each word the next
// number, bound to the sender that claimed it, as the transport does; a reply is handed out
// with the number of the word it answers, as the frame does. Replies come in the order the
// words went out unless a test says otherwise.
class FakeWire
{
public:
    // In a fake host's send: the word the sender on this thread claimed goes out and gets the
    // next number (returned). `written` false: its write failed, nothing will answer it.
    static std::uint64_t Send(bool written = true);
    // The reply to the oldest word not answered yet (none: a reply to no numbered word):
    // `deliver` hands it to the views, then its sender gets it unless a view took it.
    static void Reply(const std::uint8_t* bits, std::size_t count, const std::function<void()>& deliver = {});
    // The same for the word of `number`; words before it still owed have lost their replies.
    // `intact` false: the reply came cut short, as the frame hands it on (its sender hears that
    // it came broken).
    static void ReplyTo(std::uint64_t number, const std::uint8_t* bits, std::size_t count,
                        const std::function<void()>& deliver = {}, bool intact = true);
    // Sends `view` a WM_SPI_DATA with a copy of `data`, as the frame does: an SPI reply (a count
    // of 1 to 255 in wParam) is the reply to the oldest word not answered yet; a firmware record
    // (count 0) or a status packet (wParam from 0x10000) answers none. From another thread than
    // the view's it is posted, still as the reply to the word that is oldest now.
    static LRESULT Deliver(QObject* view, WPARAM wParam, const void* data, std::size_t size);
    // Posts `bits` (one byte per bit) to `view` as WM_SPI_DATA with `count`, the reply to word
    // `number` (0: none): handed out when the interface thread gets to it, after what was
    // posted before, as the frame hands out what the reader posted. Any thread.
    static void PostReply(QObject* view, std::uint64_t number, std::size_t count, QByteArray bits);
    // The oldest word's reply is lost on the way (the next reply answers the word after it).
    static void Drop();
    // The reply to word `number` is lost, and the wire says so now, as the transport does for
    // the words it finds lost: its sender hears it at once instead of when its wait runs out,
    // so no verdict waits on the clock. A reply that still comes for it is nobody's.
    static void Lose(std::uint64_t number);
    // Words sent whose replies have not been handed out.
    static std::size_t Owed();
    static std::uint64_t LastNumber();
    static void Reset();
};
