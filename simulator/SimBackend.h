#pragma once

#include "SimDongle.h"
#include "SimProfile.h"
#include "UsbBackend.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

// The USB backend on simulated dongles: the layer below CUsbIo, so discovery, the reader
// thread, the buffer pool and the writer run unchanged on it. Install it with
// UsbBackend::Install(backend) (tests) or select it with TAMBOR_USB_BACKEND=sim.
class SimBackend : public UsbBackend, public std::enable_shared_from_this<SimBackend>
{
public:
    SimBackend();
    ~SimBackend() override;

    // Plugs a dongle in at bus `bus`, port path `portPath` ("1", "4.2"); an arrival notice
    // follows when hot-plug notices are on.
    std::shared_ptr<SimDongle> Attach(const SimProfile& profile, int bus = 1, const QString& portPath = QStringLiteral("1"));
    // Unplugs it: transfers in flight end with DeviceRemoved, a removal notice follows.
    void Detach(const std::shared_ptr<SimDongle>& dongle);
    // Unplugs and plugs in again at the same place with the personality the dongle has then
    // (see SimDongle::ProfileAfterReplug); returns the new dongle.
    std::shared_ptr<SimDongle> Replug(const std::shared_ptr<SimDongle>& dongle);
    std::vector<std::shared_ptr<SimDongle>> Dongles() const;
    // Trace file for dongles attached from now on (and the present ones).
    void SetTracePath(const QString& path);

    std::vector<UsbDeviceInfo> Enumerate(std::uint16_t vendorId) override;
    USBIO_STATUS Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle) override;
    USBIO_STATUS Probe(const UsbDeviceInfo& device) override;
    bool StartHotplug(HotplugCallback callback) override;
    void StopHotplug() override;
    QString Name() const override { return QStringLiteral("sim"); }

    // Makes the next StartHotplug fail (as a failed notice registration).
    void SetHotplugFails(bool fails);

private:
    struct Slot
    {
        std::shared_ptr<SimDongle> dongle;
        int bus;
        QString portPath;
    };
    UsbDeviceInfo InfoOf(const Slot& slot) const;
    std::shared_ptr<SimDongle> Find(const UsbDeviceInfo& device) const;
    void Notify(bool arrived, const UsbDeviceInfo& info);

    mutable std::mutex m_lock;
    std::vector<Slot> m_slots;
    HotplugCallback m_callback;
    std::mutex m_callbackLock;   // held while a notice is delivered, so StopHotplug waits for it
    bool m_hotplugFails = false;
    QString m_tracePath;
};

// The program's simulated dongle, as the environment describes it (one dongle on bus 1,
// port 1; TAMBOR_SIM_TRACE names the trace file).
std::shared_ptr<SimBackend> CreateSimBackendFromEnvironment();
