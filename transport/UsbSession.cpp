/*
 * Shares one opened device handle per backend and device location across the process, through a
 * registry of weak references guarded by one mutex. Acquire hands back the live session when it is
 * not marked gone and its identity and descriptor still match. Otherwise it opens the device
 * through the backend and records the new session under the same key. Configure and Unconfigure
 * count the users of the claimed interface under the session's own lock. The interface is claimed
 * once and released when that count falls back to zero or the session is destroyed.
 */
#include "UsbSession.h"

#include <QString>
#include <map>
#include <utility>

namespace {
struct Registry
{
    std::mutex lock;
    // Weak references let a session die with its last user; the expired entry stays in the map
    // until the same key is acquired again and overwritten.
    std::map<std::pair<const UsbBackend*, QString>, std::weak_ptr<UsbSession>> sessions;
};

Registry& registry()
{
    // Function-local static, so it is built on first use and its construction is thread-safe.
    static Registry r;
    return r;
}
} // namespace

USBIO_STATUS UsbSession::Acquire(const std::shared_ptr<UsbBackend>& backend, const UsbDeviceInfo& device,
                                 std::shared_ptr<UsbSession>& session)
{
    Registry& r = registry();
    // Held across Open too, so two threads acquiring the same device cannot both open it.
    std::lock_guard lock(r.lock);
    const auto key = std::make_pair(backend.get(), device.location());
    auto it = r.sessions.find(key);
    if (it != r.sessions.end()) {
        // A gone session, or one whose identity or descriptor differs, is not reused; the fresh
        // session replaces its entry.
        if (auto existing = it->second.lock();
            existing && !existing->Gone() && existing->m_device.identity == device.identity &&
            existing->m_device.descriptor == device.descriptor) {
            session = std::move(existing);
            return UsbStatus::Success;
        }
    }
    std::shared_ptr<UsbDeviceHandle> handle;
    const USBIO_STATUS status = backend->Open(device, handle);
    if (status != UsbStatus::Success)
        return status;
    std::shared_ptr<UsbSession> fresh(new UsbSession);
    fresh->m_backend = backend;
    fresh->m_handle = std::move(handle);
    fresh->m_device = device;
    r.sessions[key] = fresh;
    session = std::move(fresh);
    return UsbStatus::Success;
}

bool UsbSession::HeldHere(const UsbBackend* backend, const UsbDeviceInfo& device)
{
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    auto it = r.sessions.find(std::make_pair(backend, device.location()));
    if (it == r.sessions.end())
        return false;
    auto existing = it->second.lock();
    return existing && !existing->Gone();
}

USBIO_STATUS UsbSession::Configure(std::uint16_t configurationIndex, std::uint16_t interfaceIndex,
                                   std::uint16_t alternateSetting)
{
    std::lock_guard lock(m_lock);
    // Later callers only add to the count; the indices and alternate setting they pass are
    // ignored.
    if (m_configuredUsers > 0) {
        ++m_configuredUsers;
        return UsbStatus::AlreadyConfigured;
    }
    const USBIO_STATUS status = m_handle->Configure(configurationIndex, interfaceIndex, alternateSetting);
    if (status == UsbStatus::Success) {
        m_interface = interfaceIndex;
        m_configuredUsers = 1;
    }
    return status;
}

void UsbSession::Unconfigure()
{
    std::lock_guard lock(m_lock);
    if (m_configuredUsers == 0)
        return;
    // Releases only when the last configuring user leaves; surplus calls stop at the zero check
    // above.
    if (--m_configuredUsers == 0)
        m_handle->ReleaseInterface(m_interface);
}

bool UsbSession::Configured() const
{
    std::lock_guard lock(m_lock);
    return m_configuredUsers > 0;
}

UsbSession::~UsbSession()
{
    if (m_configuredUsers > 0 && m_handle)
        m_handle->ReleaseInterface(m_interface);
    // Handle goes before the backend it came from.
    m_handle.reset();
}
