/*
 * Keeps simulated dongles as slots sorted by bus and port path and serves the UsbBackend calls
 * from them. Enumerate builds device info per slot, Find maps an info's identity back to its
 * dongle, and Open wraps that dongle in a SimHandle that forwards transfers to it. Attach, Detach
 * and Replug change the slot list under m_lock and then deliver hot-plug notices after releasing
 * it, under m_callbackLock. CreateSimBackendFromEnvironment assembles one dongle, with an optional
 * chip and faults, from environment variables.
 */
#include "SimBackend.h"

#include "DeviceName.h"
#include "SimChipCatalog.h"
#include "SimFaults.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

// The handle shares ownership of the dongle, so a detached dongle lives on while a handle exists,
// and its calls then report DeviceRemoved instead of touching freed memory.
class SimHandle : public UsbDeviceHandle
{
public:
    explicit SimHandle(std::shared_ptr<SimDongle> dongle) : m_dongle(std::move(dongle)) {}

    USBIO_STATUS GetDeviceDescriptor(std::array<std::uint8_t, 18>& out) override
    {
        if (!m_dongle->Attached())
            return UsbStatus::DeviceRemoved;
        if (m_dongle->Profile().descriptorFails)
            return UsbStatus::RequestFailed;
        out = m_dongle->Descriptor();
        return UsbStatus::Success;
    }
    USBIO_STATUS Configure(std::uint16_t configurationIndex, std::uint16_t interfaceIndex,
                           std::uint16_t alternateSetting) override
    {
        if (!m_dongle->Attached())
            return UsbStatus::DeviceRemoved;
        // Only configuration 0, interface 0, alternate setting 0 exist.
        if (configurationIndex != 0 || interfaceIndex != 0 || alternateSetting != 0)
            return UsbStatus::InterfaceNotFound;
        return UsbStatus::Success;
    }
    void ReleaseInterface(std::uint16_t) override {}
    bool HasEndpoint(std::uint8_t address) override { return m_dongle->HasEndpoint(address); }
    USBIO_STATUS ControlOut(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                            const std::uint8_t* data, std::uint16_t length, unsigned timeoutMs) override
    {
        return m_dongle->ControlOut(requestType, request, value, index, data, length, timeoutMs);
    }
    USBIO_STATUS SubmitBulk(UsbBulkTransfer& transfer) override { return m_dongle->SubmitBulk(transfer); }
    void Cancel(UsbBulkTransfer& transfer) override { m_dongle->Cancel(transfer); }
    std::chrono::steady_clock::time_point CompletedUpTo() override { return m_dongle->CompletedUpTo(); }

private:
    std::shared_ptr<SimDongle> m_dongle;
};

// Orders by bus first, then path components as numbers: "4.2" sorts before "4.10", and a prefix
// comes first, so "4" sorts before "4.2". A component that is not a number counts as 0.
bool SlotLess(int busA, const QString& a, int busB, const QString& b)
{
    if (busA != busB)
        return busA < busB;
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (pa[i].toInt() != pb[i].toInt())
            return pa[i].toInt() < pb[i].toInt();
    return pa.size() < pb.size();
}

} // namespace

SimBackend::SimBackend() = default;
SimBackend::~SimBackend() = default;

UsbDeviceInfo SimBackend::InfoOf(const Slot& slot) const
{
    UsbDeviceInfo info;
    info.bus = slot.bus;
    info.portPath = slot.portPath;
    info.descriptor = slot.dongle->Descriptor();
    // The identity is the dongle object's address, which Find compares against.
    info.identity = reinterpret_cast<std::uintptr_t>(slot.dongle.get());
    return info;
}

std::shared_ptr<SimDongle> SimBackend::Attach(const SimProfile& profile, int bus, const QString& portPath)
{
    auto dongle = std::make_shared<SimDongle>(profile);
    UsbDeviceInfo info;
    {
        std::lock_guard lock(m_lock);
        if (!m_tracePath.isEmpty())
            dongle->SetTracePath(m_tracePath);
        Slot slot{dongle, bus, portPath};
        // The new slot goes before the first one that sorts after it, so a slot at the same bus
        // and path as existing ones lands after them.
        auto at = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) {
            return SlotLess(bus, portPath, s.bus, s.portPath);
        });
        // The info is taken under m_lock but the notice goes out after it is released, so a
        // callback may call Enumerate or Open without deadlocking on the non-recursive mutex.
        info = InfoOf(slot);
        m_slots.insert(at, std::move(slot));
    }
    Notify(true, info);
    return dongle;
}

void SimBackend::Detach(const std::shared_ptr<SimDongle>& dongle)
{
    UsbDeviceInfo info;
    bool found = false;
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.dongle == dongle; });
        if (it != m_slots.end()) {
            info = InfoOf(*it);
            m_slots.erase(it);
            found = true;
        }
    }
    // An unknown or already detached dongle gets no second Detach and no second removal notice.
    if (!found)
        return;
    // The slot is already gone when the dongle fails its transfers with DeviceRemoved and when the
    // removal notice follows.
    dongle->Detach();
    Notify(false, info);
}

std::shared_ptr<SimDongle> SimBackend::Replug(const std::shared_ptr<SimDongle>& dongle)
{
    int bus = 1;
    QString portPath = QStringLiteral("1");
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.dongle == dongle; });
        // Not attached here: no replug, null.
        if (it == m_slots.end())
            return nullptr;
        bus = it->bus;
        portPath = it->portPath;
    }
    // The new dongle is a fresh object built from this profile alone; chip models, fault settings,
    // logs and the unplug callback of the old one do not carry over, though the trace path does,
    // through Attach.
    const SimProfile next = dongle->ProfileAfterReplug();
    Detach(dongle);
    return Attach(next, bus, portPath);
}

std::vector<std::shared_ptr<SimDongle>> SimBackend::Dongles() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::shared_ptr<SimDongle>> result;
    for (const Slot& slot : m_slots)
        result.push_back(slot.dongle);
    return result;
}

void SimBackend::SetTracePath(const QString& path)
{
    std::lock_guard lock(m_lock);
    m_tracePath = path;
    // Dongles already attached reopen their trace on the new path too.
    for (const Slot& slot : m_slots)
        slot.dongle->SetTracePath(path);
}

std::vector<UsbDeviceInfo> SimBackend::Enumerate(std::uint16_t vendorId)
{
    std::lock_guard lock(m_lock);
    std::vector<UsbDeviceInfo> result;
    for (const Slot& slot : m_slots) {
        UsbDeviceInfo info = InfoOf(slot);
        if (info.vendorId() == vendorId)
            result.push_back(info);
    }
    return result;
}

std::shared_ptr<SimDongle> SimBackend::Find(const UsbDeviceInfo& device) const
{
    std::lock_guard lock(m_lock);
    for (const Slot& slot : m_slots)
        if (reinterpret_cast<std::uintptr_t>(slot.dongle.get()) == device.identity)
            return slot.dongle;
    return nullptr;
}

USBIO_STATUS SimBackend::Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle)
{
    auto dongle = Find(device);
    if (!dongle)
        return UsbStatus::DeviceNotFound;
    // A dongle set to refuse opening answers as if it were absent; Probe does not look at this
    // setting.
    if (dongle->Profile().openFails)
        return UsbStatus::DeviceNotFound; // no access rights
    handle = std::make_shared<SimHandle>(std::move(dongle));
    return UsbStatus::Success;
}

USBIO_STATUS SimBackend::Probe(const UsbDeviceInfo& device)
{
    auto dongle = Find(device);
    if (!dongle)
        return UsbStatus::DeviceNotFound;
    return dongle->Profile().claimedElsewhere ? UsbStatus::AcquiredByOtherProcess : UsbStatus::Success;
}

bool SimBackend::StartHotplug(HotplugCallback callback)
{
    std::lock_guard lock(m_callbackLock);
    // The failure stays in force until SetHotplugFails(false), and a callback installed earlier is
    // kept.
    if (m_hotplugFails)
        return false;
    m_callback = std::move(callback);
    return true;
}

void SimBackend::StopHotplug()
{
    std::lock_guard lock(m_callbackLock);
    m_callback = nullptr;
}

void SimBackend::SetHotplugFails(bool fails)
{
    std::lock_guard lock(m_callbackLock);
    m_hotplugFails = fails;
}

void SimBackend::Notify(bool arrived, const UsbDeviceInfo& info)
{
    // The callback runs under m_callbackLock, so it must not call StartHotplug, StopHotplug or
    // SetHotplugFails, which take that same lock.
    std::lock_guard lock(m_callbackLock);
    if (m_callback)
        m_callback(arrived, info);
}

std::shared_ptr<SimBackend> CreateSimBackendFromEnvironment()
{
    auto backend = std::make_shared<SimBackend>();
    const QString trace = qEnvironmentVariable("TAMBOR_SIM_TRACE");
    // Set before the first Attach so that dongle opens the trace when it is plugged in.
    if (!trace.isEmpty())
        backend->SetTracePath(trace);
    std::shared_ptr<SimDongle> dongle = backend->Attach(SimProfile::FromEnvironment());
    // A chip behind the pins, so a plug-in's views can be tried without hardware.
    const QString chipName = qEnvironmentVariable("TAMBOR_SIM_CHIP").trimmed();
    if (!chipName.isEmpty()) {
        if (std::shared_ptr<SimChipModel> chip = MakeSimChip(chipName)) {
            // The same model on both ports; SetOutputLevels then tells it of output changes once.
            dongle->SetChipModel(0, chip);
            dongle->SetChipModel(1, chip);
        } else {
            // An unknown name is only reported; the dongle runs without a model, and Clock then
            // echoes each word.
            std::fprintf(stderr, "%s\n", qPrintable(UnknownSimChipText(chipName)));
        }
    }
    SimFaults faults;
    // A failed parse or an empty fault set installs nothing.
    if (SimFaults::Parse(qEnvironmentVariable("TAMBOR_SIM_FAULTS"), &faults, nullptr) && faults.any()) {
        // Weak pointers keep the unplug closure, which the dongle stores, from holding the dongle
        // or the backend alive.
        std::weak_ptr<SimBackend> weakBackend = backend;
        std::weak_ptr<SimDongle> weakDongle = dongle;
        dongle->SetFaults(faults, [weakBackend, weakDongle] {
            if (auto b = weakBackend.lock())
                if (auto d = weakDongle.lock())
                    b->Detach(d);
        });
    }
    return backend;
}

std::shared_ptr<UsbBackend> CreateSimulatedUsbBackendFromEnvironment()
{
    return CreateSimBackendFromEnvironment();
}
