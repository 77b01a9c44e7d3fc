#pragma once

#include "StopFlag.h"
#include "UsbBackend.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

struct libusb_context;
struct libusb_device;

// The backend on libusb-1.0: synchronous control transfers, asynchronous bulk transfers
// completed by one event thread, and hot-plug notices (or a 1 s poll where the system has
// none).
class LibusbBackend : public UsbBackend, public std::enable_shared_from_this<LibusbBackend>
{
public:
    // Null when libusb cannot be initialised.
    static std::shared_ptr<LibusbBackend> Create();
    ~LibusbBackend() override;

    std::vector<UsbDeviceInfo> Enumerate(std::uint16_t vendorId) override;
    USBIO_STATUS Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle) override;
    USBIO_STATUS Probe(const UsbDeviceInfo& device) override;
    bool StartHotplug(HotplugCallback callback) override;
    void StopHotplug() override;
    QString Name() const override { return QStringLiteral("libusb"); }

    // libusb result or transfer status -> status code of the driver table.
    static USBIO_STATUS MapError(int libusbError);
    static USBIO_STATUS MapTransferStatus(int transferStatus);
    // Entry of libusb's hot-plug callback.
    static int HotplugEntryFor(libusb_context* ctx, libusb_device* device, int event, void* self)
    {
        return HotplugEntry(ctx, device, event, self);
    }

private:
    LibusbBackend() = default;
    void EventLoop();
    void PollLoop();
    static int HotplugEntry(libusb_context* ctx, libusb_device* device, int event, void* self);
    void OnHotplug(libusb_device* device, bool arrived);
    bool Describe(libusb_device* device, UsbDeviceInfo& info);
    libusb_device* FindDevice(const UsbDeviceInfo& device); // referenced; caller unrefs

    libusb_context* m_context = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_eventThread;
    // Every transfer completed before this time has been handed to its callback: the start of
    // the event thread's last round that has ended (shared with the device handles).
    std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> m_reapedUpTo;

    std::mutex m_hotplugLock;
    HotplugCallback m_callback;
    bool m_hotplugStarted = false;
    bool m_registering = false;
    std::thread::id m_registeringThread;
    int m_hotplugHandle = 0;
    bool m_polling = false;
    std::thread m_pollThread;
    StopFlag m_pollStop;
    // Names of present devices, for removals, by bus and address (never by the libusb record,
    // which we hold no reference to and whose address a later device may get).
    std::map<std::uintptr_t, UsbDeviceInfo> m_known;
    std::map<QString, UsbDeviceInfo> m_polled;         // the poll's last view, by location
};
