#pragma once

#include "UsbBackend.h"

#include <atomic>
#include <memory>
#include <mutex>

// One opened physical device, shared by every CUsbIo of the process that opens it: two
// handles on one device would be two claims, and the second would be refused. The first
// configuration claims the interface; the interface is released when the last object that
// configured it unconfigures or closes.
class UsbSession
{
public:
    // The session of `device` (opening it when no live one exists).
    static USBIO_STATUS Acquire(const std::shared_ptr<UsbBackend>& backend, const UsbDeviceInfo& device,
                                std::shared_ptr<UsbSession>& session);
    // True when this process holds a live session on the device's location.
    static bool HeldHere(const UsbBackend* backend, const UsbDeviceInfo& device);

    UsbDeviceHandle& Handle() { return *m_handle; }
    const UsbDeviceInfo& Device() const { return m_device; }

    // 0 for the first configuration, AlreadyConfigured later; both count as a user.
    USBIO_STATUS Configure(std::uint16_t configurationIndex, std::uint16_t interfaceIndex,
                           std::uint16_t alternateSetting);
    void Unconfigure();
    bool Configured() const;

    // A transfer reported the device gone: the next Acquire opens afresh.
    void MarkGone() { m_gone = true; }
    bool Gone() const { return m_gone; }

    ~UsbSession();

private:
    UsbSession() = default;
    std::shared_ptr<UsbBackend> m_backend;
    std::shared_ptr<UsbDeviceHandle> m_handle;
    UsbDeviceInfo m_device;
    mutable std::mutex m_lock;
    int m_configuredUsers = 0;
    std::uint16_t m_interface = 0;
    std::atomic<bool> m_gone{false};
};
