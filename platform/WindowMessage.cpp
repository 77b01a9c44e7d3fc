/*
 * Carries window-style messages between threads as Qt events of one registered type. The post
 * functions build a WindowMessage that owns a copy of any payload and give it to Qt's queue. A
 * receiver's event() passes it to DispatchWindowMessage, which points lParam at the copy and calls
 * WindowProc. The send functions call the handler directly on the receiver's thread and post
 * otherwise. Message memory comes from a locked free list.
 */
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define TAMBOR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAMBOR_TSAN 1
#endif
#endif
#ifdef TAMBOR_TSAN
#include <sanitizer/tsan_interface.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAMBOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBOR_ASAN 1
#endif
#endif
#ifdef TAMBOR_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Free list of message blocks. Never destroyed: Qt may delete a last posted message while the
// program's statics are already going away.
struct MessagePool
{
    static constexpr std::size_t kKept = 256;
    std::mutex lock;
    std::vector<void*> blocks;
    MessagePool() { blocks.reserve(kKept); }
};
MessagePool& pool()
{
    static auto* p = new MessagePool;
    return *p;
}

QEvent::Type registeredType()
{
    // Registered once, on first use, so every WindowMessage and every check in
    // DispatchWindowMessage share one event type.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool onReceiverThread(QObject* target)
{
    return target->thread() == QThread::currentThread();
}

// A posted message is made on one thread and handled on another; Qt's post-event lock orders
// the two, but a thread sanitizer cannot see into Qt, so the hand-over is told to it here.
void post(QObject* target, WindowMessage* message)
{
#ifdef TAMBOR_TSAN
    __tsan_release(message);
#endif
    QCoreApplication::postEvent(target, message);
}

LRESULT deliverNow(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A receiver that does not implement CMessageTarget gets nothing, and the send yields 0.
    if (auto* handler = dynamic_cast<CMessageTarget*>(target))
        return handler->WindowProc(message, wParam, lParam);
    return 0;
}
} // namespace

WindowMessage::WindowMessage(UINT msg, WPARAM w, LPARAM l)
    : QEvent(registeredType()), message(msg), wParam(w), lParam(l)
{
}

WindowMessage::WindowMessage(UINT msg, WPARAM w, QByteArray data)
    : QEvent(registeredType()), message(msg), wParam(w), lParam(0), payload(Payload::Bytes),
      bytes(std::move(data))
{
}

WindowMessage::WindowMessage(UINT msg, WPARAM w, const void* data, std::size_t size)
    : QEvent(registeredType()), message(msg), wParam(w), lParam(0), payload(Payload::Bytes)
{
    // Example: 100 bytes are copied into inlineBytes with no allocation; 200 bytes go into a
    // QByteArray.
    if (size <= kInlineBytes) {
        inlineSize = size;
        if (size)
            std::memcpy(inlineBytes, data, size);
        else
            bytes = QByteArray(""); // empty, yet data: the handler is handed an address
    } else {
        bytes = QByteArray(static_cast<const char*>(data), qsizetype(size));
    }
}

void* WindowMessage::operator new(std::size_t size)
{
    // Only allocations of exactly a WindowMessage's size use the pool; a larger derived class, or
    // an empty pool, falls through to the global heap.
    if (size == sizeof(WindowMessage)) {
        MessagePool& p = pool();
        std::lock_guard lock(p.lock);
        if (!p.blocks.empty()) {
            void* block = p.blocks.back();
            p.blocks.pop_back();
#ifdef TAMBOR_ASAN
            // The block was poisoned when it was pooled and must be readable again before the
            // constructor runs.
            ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
            return block;
        }
    }
    return ::operator new(size);
}

void WindowMessage::operator delete(void* pointer, std::size_t size)
{
    if (pointer && size == sizeof(WindowMessage)) {
        MessagePool& p = pool();
        std::lock_guard lock(p.lock);
        // A freed block is kept only while fewer than kKept are pooled; beyond that, and for any
        // other size, the heap takes it back.
        if (p.blocks.size() < MessagePool::kKept) {
#ifdef TAMBOR_ASAN
            ASAN_POISON_MEMORY_REGION(pointer, size); // a use after the handler still shows
#endif
            p.blocks.push_back(pointer);
            return;
        }
    }
    ::operator delete(pointer);
}

WindowMessage::WindowMessage(UINT msg, WPARAM w, QString str)
    : QEvent(registeredType()), message(msg), wParam(w), lParam(0), payload(Payload::Text),
      text(std::move(str))
{
}

QEvent::Type WindowMessage::eventType()
{
    return registeredType();
}

LPARAM WindowMessage::effectiveLParam() const
{
    switch (payload) {
    case Payload::Bytes:
        if (inlineSize > 0)
            return reinterpret_cast<LPARAM>(inlineBytes);
        // No data stays no data: the handler must not be handed an address to read from.
        return bytes.isNull() ? 0 : reinterpret_cast<LPARAM>(bytes.constData());
    case Payload::Text:
        return reinterpret_cast<LPARAM>(&text);
    case Payload::None:
        break;
    }
    return lParam;
}

CMessageTarget::~CMessageTarget() = default;

void TakePostedEvent(QEvent* event)
{
#ifdef TAMBOR_TSAN
    // Pairs with the release in post(), so the sanitizer orders writes made before posting ahead
    // of this thread's reads.
    __tsan_acquire(event);
#else
    Q_UNUSED(event);
#endif
}

bool DispatchWindowMessage(CMessageTarget* target, QEvent* event)
{
    TakePostedEvent(event); // before its type is read: a message posted from another thread
    if (event->type() != registeredType())
        return false;
    auto* msg = static_cast<WindowMessage*>(event);
    // A null target still counts as handled: the event is recognized and true comes back without
    // any handler running.
    if (target)
        target->WindowProc(msg->message, msg->wParam, msg->effectiveLParam());
    return true;
}

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    // Same thread: the handler runs now and its result is returned. Other thread: the message is
    // posted, and 0 comes back at once whatever the handler returns.
    if (onReceiverThread(target))
        return deliverNow(target, message, wParam, lParam);
    PostMessage(target, message, wParam, lParam);
    return 0;
}

LRESULT SendMessageData(QObject* target, UINT message, WPARAM wParam, const void* data, std::size_t size)
{
    if (!target)
        return 0;
    // On the receiver's thread no copy is made, so the handler's address is valid only as long as
    // the caller's data is.
    if (onReceiverThread(target))
        return deliverNow(target, message, wParam, reinterpret_cast<LPARAM>(data));
    PostMessageData(target, message, wParam, data, size);
    return 0;
}

bool PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return false;
    // Qt's queue takes ownership of the event and deletes it after delivery, which returns the
    // block to the pool.
    post(target, new WindowMessage(message, wParam, lParam));
    return true;
}

bool PostMessageData(QObject* target, UINT message, WPARAM wParam, QByteArray bytes)
{
    if (!target)
        return false;
    post(target, new WindowMessage(message, wParam, std::move(bytes)));
    return true;
}

bool PostMessageData(QObject* target, UINT message, WPARAM wParam, const void* data, std::size_t size)
{
    if (!target)
        return false;
    // Null data posts a plain message whose lParam is 0, since the copying constructor needs a
    // non-null source.
    if (!data) {
        post(target, new WindowMessage(message, wParam, LPARAM(0)));
        return true;
    }
    post(target, new WindowMessage(message, wParam, data, size));
    return true;
}

bool PostMessageText(QObject* target, UINT message, WPARAM wParam, QString text)
{
    if (!target)
        return false;
    post(target, new WindowMessage(message, wParam, std::move(text)));
    return true;
}
