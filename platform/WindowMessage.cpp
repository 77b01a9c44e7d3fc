#include "WindowMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace {
QEvent::Type registeredType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool onReceiverThread(QObject* target)
{
    return target->thread() == QThread::currentThread();
}

LRESULT deliverNow(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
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

bool DispatchWindowMessage(CMessageTarget* target, QEvent* event)
{
    if (event->type() != registeredType())
        return false;
    auto* msg = static_cast<WindowMessage*>(event);
    if (target)
        target->WindowProc(msg->message, msg->wParam, msg->effectiveLParam());
    return true;
}

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    if (onReceiverThread(target))
        return deliverNow(target, message, wParam, lParam);
    QCoreApplication::postEvent(target, new WindowMessage(message, wParam, lParam));
    return 0;
}

LRESULT SendMessageData(QObject* target, UINT message, WPARAM wParam, const void* data, std::size_t size)
{
    if (!target)
        return 0;
    if (onReceiverThread(target))
        return deliverNow(target, message, wParam, reinterpret_cast<LPARAM>(data));
    if (!data) {
        QCoreApplication::postEvent(target, new WindowMessage(message, wParam, LPARAM(0)));
        return 0;
    }
    QByteArray copy(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QCoreApplication::postEvent(target, new WindowMessage(message, wParam, std::move(copy)));
    return 0;
}

bool PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new WindowMessage(message, wParam, lParam));
    return true;
}

bool PostMessageData(QObject* target, UINT message, WPARAM wParam, QByteArray bytes)
{
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new WindowMessage(message, wParam, std::move(bytes)));
    return true;
}

bool PostMessageText(QObject* target, UINT message, WPARAM wParam, QString text)
{
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new WindowMessage(message, wParam, std::move(text)));
    return true;
}
