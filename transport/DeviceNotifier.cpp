/*
 * Turns the USB backend's hot-plug callbacks into arrived/removed signals carrying an interface
 * name. The notifier and the callback share a State; the callback holds it only weakly and reaches
 * the notifier through the QPointer owner under the state's mutex. A callback firing during or
 * after destruction therefore does nothing. Stop takes the backend out under the lock and stops
 * hot-plug outside it.
 */
#include "DeviceNotifier.h"

#include "DeviceName.h"
#include "UsbBackend.h"

#include <QMetaObject>
#include <QPointer>
#include <mutex>

// Shared with the backend's callback, which may outlive the notifier by a moment.
struct DeviceNotifier::State
{
    std::mutex lock;
    QPointer<DeviceNotifier> owner;
    std::shared_ptr<UsbBackend> backend;
    bool started = false;
};

DeviceNotifier::DeviceNotifier(QObject* parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

DeviceNotifier::~DeviceNotifier()
{
    // Stop comes first so the backend stops calling. Clearing owner under the lock then keeps a
    // callback already past weak.lock() from reaching this object.
    Stop();
    std::lock_guard lock(m_state->lock);
    m_state->owner = nullptr;
}

bool DeviceNotifier::Start()
{
    std::lock_guard lock(m_state->lock);
    if (m_state->started)
        return true;
    auto backend = UsbBackend::Current();
    if (!backend)
        return false;
    std::weak_ptr<State> weak = m_state;
    const bool ok = backend->StartHotplug([weak](bool arrived, const UsbDeviceInfo& device) {
        auto state = weak.lock();
        if (!state)
            return;
        std::lock_guard lock(state->lock);
        if (state->owner)
            state->owner->Report(arrived, DeviceName::InterfaceName(device.vendorId(), device.productId(),
                                                                     device.location()));
    });
    if (!ok)
        return false;
    m_state->backend = std::move(backend);
    m_state->started = true;
    return true;
}

void DeviceNotifier::Stop()
{
    std::shared_ptr<UsbBackend> backend;
    {
        std::lock_guard lock(m_state->lock);
        if (!m_state->started)
            return;
        m_state->started = false;
        backend = std::move(m_state->backend);
    }
    // This runs outside the lock because the callback takes the same lock; stopping while holding
    // it could deadlock if StopHotplug waits for a running callback.
    backend->StopHotplug();
}

bool DeviceNotifier::IsStarted() const
{
    std::lock_guard lock(m_state->lock);
    return m_state->started;
}

void DeviceNotifier::Report(bool arrived, const QString& name)
{
    // Always queued, so changes arrive in order on the notifier's thread.
    QMetaObject::invokeMethod(
        this,
        [this, arrived, name] {
            if (arrived)
                Q_EMIT this->arrived(name);
            else
                Q_EMIT this->removed(name);
        },
        Qt::QueuedConnection);
}
