/*
 * Puts a UsbBackend on libusb. One context per backend has a thread that keeps handling libusb
 * events, so asynchronous bulk transfers complete on that thread and are stamped with the start of
 * the round that reaped them. Devices are listed into UsbDeviceInfo records sorted by bus and port
 * path. They are found again for Open or Probe by matching bus and address identity, port path and
 * descriptor bytes. An open LibusbHandle owns a device reference and a libusb handle, and its
 * endpoints are known only after Configure succeeds. Hot-plug notices come from libusb's callback
 * where it is supported, and otherwise from a once-a-second comparison of device lists.
 */
#include "LibusbBackend.h"

#include <libusb.h>

#include <QStringList>
#include <algorithm>
#include <chrono>

namespace {

// Rebuilds the 18-byte wire form of the device descriptor from libusb's parsed fields, with 16-bit
// fields low byte first as on the bus: idVendor 0x1234 gives out[8] = 0x34 and out[9] = 0x12.
void DescriptorBytes(const libusb_device_descriptor& d, std::array<std::uint8_t, 18>& out)
{
    out[0] = d.bLength;
    out[1] = d.bDescriptorType;
    out[2] = std::uint8_t(d.bcdUSB);
    out[3] = std::uint8_t(d.bcdUSB >> 8);
    out[4] = d.bDeviceClass;
    out[5] = d.bDeviceSubClass;
    out[6] = d.bDeviceProtocol;
    out[7] = d.bMaxPacketSize0;
    out[8] = std::uint8_t(d.idVendor);
    out[9] = std::uint8_t(d.idVendor >> 8);
    out[10] = std::uint8_t(d.idProduct);
    out[11] = std::uint8_t(d.idProduct >> 8);
    out[12] = std::uint8_t(d.bcdDevice);
    out[13] = std::uint8_t(d.bcdDevice >> 8);
    out[14] = d.iManufacturer;
    out[15] = d.iProduct;
    out[16] = d.iSerialNumber;
    out[17] = d.bNumConfigurations;
}

// Claims the interface with any kernel driver detached. Where detaching is not supported the
// claim fails before it is tried: then it claims without detaching (a driver that really holds
// the interface then answers "busy").
int ClaimInterface(libusb_device_handle* handle, int interfaceIndex)
{
    // autoDetach records whether auto-detach took, so the retry below happens only after detaching
    // was actually asked for.
    const bool autoDetach = libusb_set_auto_detach_kernel_driver(handle, 1) == LIBUSB_SUCCESS;
    int rc = libusb_claim_interface(handle, interfaceIndex);
    // The retry turns auto-detach off, and the second claim's result is what the caller sees.
    if (autoDetach && (rc == LIBUSB_ERROR_NOT_SUPPORTED || rc == LIBUSB_ERROR_OTHER)) {
        libusb_set_auto_detach_kernel_driver(handle, 0);
        rc = libusb_claim_interface(handle, interfaceIndex);
    }
    return rc;
}

// Port paths compare number by number, so "1.10" sorts after "1.9".
bool LocationLess(const UsbDeviceInfo& a, const UsbDeviceInfo& b)
{
    // Orders by bus first. Within a bus it compares port numbers as integers, and where one path
    // is a prefix of the other the shorter sorts first, so "1.2" comes before "1.2.3".
    if (a.bus != b.bus)
        return a.bus < b.bus;
    const QStringList pa = a.portPath.split(QLatin1Char('.'));
    const QStringList pb = b.portPath.split(QLatin1Char('.'));
    for (int i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (pa[i].toInt() != pb[i].toInt())
            return pa[i].toInt() < pb[i].toInt();
    return pa.size() < pb.size();
}

using ReapedUpTo = std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>>;

// The atomic holds steady_clock ticks since the clock's epoch, as written by Create and EventLoop;
// this turns them back into a time point.
std::chrono::steady_clock::time_point TimeOf(const std::atomic<std::chrono::steady_clock::rep>& reaped)
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(reaped.load()));
}

// A buffer's libusb transfer, made once and reused, and the clock of the event thread that
// completes it.
struct TransferRecord
{
    // Allocated with no isochronous packets and freed through the buffer's freeBackendData.
    libusb_transfer* transfer;
    // Shared with the backend, so Completed can read the event thread's clock through the buffer
    // alone.
    ReapedUpTo reaped;
};

// An open device. It holds the reference FindDevice took and the libusb handle, and gives both
// back in the destructor. It also holds the interface Configure claimed and that setting's
// endpoint addresses, guarded by m_lock.
class LibusbHandle : public UsbDeviceHandle
{
public:
    LibusbHandle(libusb_device* device, libusb_device_handle* handle, ReapedUpTo reaped)
        : m_device(device), m_handle(handle), m_reaped(std::move(reaped))
    {
    }
    ~LibusbHandle() override
    {
        // Releases the interface before the handle closes.
        if (m_claimed)
            libusb_release_interface(m_handle, m_interface);
        libusb_close(m_handle);
        libusb_unref_device(m_device);
    }

    USBIO_STATUS GetDeviceDescriptor(std::array<std::uint8_t, 18>& out) override
    {
        libusb_device_descriptor d{};
        const int rc = libusb_get_device_descriptor(m_device, &d);
        if (rc != LIBUSB_SUCCESS)
            return LibusbBackend::MapError(rc);
        DescriptorBytes(d, out);
        return UsbStatus::Success;
    }

    USBIO_STATUS Configure(std::uint16_t configurationIndex, std::uint16_t interfaceIndex,
                           std::uint16_t alternateSetting) override
    {
        libusb_config_descriptor* config = nullptr;
        // configurationIndex is a position among the device's configurations, not its
        // bConfigurationValue; the value to set is read from this descriptor.
        int rc = libusb_get_config_descriptor(m_device, std::uint8_t(configurationIndex), &config);
        if (rc != LIBUSB_SUCCESS)
            return LibusbBackend::MapError(rc);
        const int wanted = config->bConfigurationValue;
        std::vector<std::uint8_t> endpoints;
        bool found = false;
        // Collects the endpoints of the matching interface number and alternate setting into a
        // local list, because the descriptor is freed right after the scan.
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& itf = config->interface[i];
            for (int a = 0; a < itf.num_altsetting; ++a) {
                const libusb_interface_descriptor& alt = itf.altsetting[a];
                if (alt.bInterfaceNumber == interfaceIndex && alt.bAlternateSetting == alternateSetting) {
                    found = true;
                    for (int e = 0; e < alt.bNumEndpoints; ++e)
                        endpoints.push_back(alt.endpoint[e].bEndpointAddress);
                }
            }
        }
        libusb_free_config_descriptor(config);
        if (!found)
            return UsbStatus::InterfaceNotFound;

        int current = -1;
        // Only when it differs: setting the same configuration again may reset the device.
        if (libusb_get_configuration(m_handle, &current) != LIBUSB_SUCCESS || current != wanted) {
            rc = libusb_set_configuration(m_handle, wanted);
            if (rc != LIBUSB_SUCCESS)
                return LibusbBackend::MapError(rc);
        }
        // The interface is claimed before the alternate setting is chosen, because libusb changes
        // alternate settings only on a claimed interface.
        rc = ClaimInterface(m_handle, interfaceIndex);
        if (rc != LIBUSB_SUCCESS)
            return rc == LIBUSB_ERROR_NOT_FOUND ? UsbStatus::InterfaceNotFound : LibusbBackend::MapError(rc);
        // Setting 0 is the default after a claim, so no request is sent for it. A failed switch
        // releases the claim again, which leaves the handle unclaimed.
        if (alternateSetting != 0) {
            rc = libusb_set_interface_alt_setting(m_handle, interfaceIndex, alternateSetting);
            if (rc != LIBUSB_SUCCESS) {
                libusb_release_interface(m_handle, interfaceIndex);
                return LibusbBackend::MapError(rc);
            }
        }
        // State is stored under m_lock only after every step has succeeded, so HasEndpoint sees
        // either the old list or the whole new one.
        std::lock_guard lock(m_lock);
        m_claimed = true;
        m_interface = interfaceIndex;
        m_endpoints = std::move(endpoints);
        return UsbStatus::Success;
    }

    void ReleaseInterface(std::uint16_t interfaceIndex) override
    {
        std::lock_guard lock(m_lock);
        // A second release, or one before Configure, does nothing.
        if (!m_claimed)
            return;
        libusb_release_interface(m_handle, interfaceIndex);
        m_claimed = false;
        m_endpoints.clear();
    }

    bool HasEndpoint(std::uint8_t address) override
    {
        std::lock_guard lock(m_lock);
        // False before Configure and after ReleaseInterface, when the list is empty.
        return std::find(m_endpoints.begin(), m_endpoints.end(), address) != m_endpoints.end();
    }

    USBIO_STATUS ControlOut(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                            const std::uint8_t* data, std::uint16_t length, unsigned timeoutMs) override
    {
        // Bit 7 of the request type is cleared so the request always goes host-to-device, whatever
        // the caller passed: 0xC0 becomes 0x40.
        const int rc = libusb_control_transfer(m_handle, std::uint8_t(requestType & 0x7F), request, value, index,
                                               const_cast<std::uint8_t*>(data), length, timeoutMs);
        // A negative result is an error. A stall on the control pipe becomes StallPid, where
        // MapError would give EndpointHalted.
        if (rc < 0)
            return rc == LIBUSB_ERROR_PIPE ? UsbStatus::StallPid : LibusbBackend::MapError(rc);
        return UsbStatus::Success;
    }

    USBIO_STATUS SubmitBulk(UsbBulkTransfer& transfer) override
    {
        // The record hangs on the caller's UsbBulkTransfer and is freed through freeBackendData,
        // so its life follows the buffer rather than this handle.
        if (!transfer.backendData) {
            // One libusb transfer per buffer, made once and reused.
            libusb_transfer* t = libusb_alloc_transfer(0);
            if (!t)
                return UsbStatus::OutOfMemory;
            transfer.backendData = new TransferRecord{t, m_reaped};
            transfer.freeBackendData = [](void* p) {
                auto* record = static_cast<TransferRecord*>(p);
                libusb_free_transfer(record->transfer);
                delete record;
            };
        }
        libusb_transfer* t = static_cast<TransferRecord*>(transfer.backendData)->transfer;
        // Refilled on every submit because endpoint, buffer and length may change between uses.
        // The UsbBulkTransfer is the user data, so it must outlive the completion. Timeout 0 lets
        // the transfer wait without limit.
        libusb_fill_bulk_transfer(t, m_handle, transfer.endpoint, transfer.data, int(transfer.length),
                                  &LibusbHandle::Completed, &transfer, 0);
        const int rc = libusb_submit_transfer(t);
        return rc == LIBUSB_SUCCESS ? UsbStatus::Success : LibusbBackend::MapError(rc);
    }

    void Cancel(UsbBulkTransfer& transfer) override
    {
        // A buffer never submitted has no record and nothing to cancel. libusb cancels
        // asynchronously, and the transfer still completes through Completed with a cancelled
        // status.
        if (transfer.backendData)
            libusb_cancel_transfer(static_cast<TransferRecord*>(transfer.backendData)->transfer);
    }

    std::chrono::steady_clock::time_point CompletedUpTo() override { return TimeOf(*m_reaped); }

private:
    // Runs on the event thread, inside libusb's event handling.
    static void LIBUSB_CALL Completed(libusb_transfer* t)
    {
        auto* transfer = static_cast<UsbBulkTransfer*>(t->user_data);
        const USBIO_STATUS status = LibusbBackend::MapTransferStatus(t->status);
        // Reaped in this round of the event thread: it came after everything reaped before.
        transfer->arrived = TimeOf(*static_cast<TransferRecord*>(transfer->backendData)->reaped);
        if (transfer->done)
            transfer->done(status, std::uint32_t(std::max(0, t->actual_length)));
    }

    libusb_device* m_device;
    libusb_device_handle* m_handle;
    ReapedUpTo m_reaped;
    std::mutex m_lock;
    bool m_claimed = false;
    std::uint16_t m_interface = 0;
    std::vector<std::uint8_t> m_endpoints;
};

} // namespace

// Any code not listed here becomes OperationFailed. ACCESS is reported as DeviceNotFound.
USBIO_STATUS LibusbBackend::MapError(int e)
{
    switch (e) {
    case LIBUSB_SUCCESS:
        return UsbStatus::Success;
    case LIBUSB_ERROR_TIMEOUT:
        return UsbStatus::Timeout;
    case LIBUSB_ERROR_INTERRUPTED:
        return UsbStatus::Cancelled;
    case LIBUSB_ERROR_PIPE:
        return UsbStatus::EndpointHalted;
    case LIBUSB_ERROR_NO_DEVICE:
        return UsbStatus::DeviceRemoved;
    case LIBUSB_ERROR_OVERFLOW:
        return UsbStatus::Babble;
    case LIBUSB_ERROR_IO:
        return UsbStatus::RequestFailed;
    case LIBUSB_ERROR_ACCESS:
        return UsbStatus::DeviceNotFound;
    case LIBUSB_ERROR_BUSY:
        return UsbStatus::AcquiredByOtherProcess;
    case LIBUSB_ERROR_NOT_FOUND:
        return UsbStatus::InterfaceNotFound;
    case LIBUSB_ERROR_NO_MEM:
        return UsbStatus::OutOfMemory;
    case LIBUSB_ERROR_NOT_SUPPORTED:
        return UsbStatus::NotSupported;
    case LIBUSB_ERROR_INVALID_PARAM:
        return UsbStatus::InvalidParameter;
    default:
        return UsbStatus::OperationFailed;
    }
}

// Same for a bulk transfer's completion status. A stall gives EndpointHalted, as LIBUSB_ERROR_PIPE
// does in MapError.
USBIO_STATUS LibusbBackend::MapTransferStatus(int s)
{
    switch (s) {
    case LIBUSB_TRANSFER_COMPLETED:
        return UsbStatus::Success;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return UsbStatus::Timeout;
    case LIBUSB_TRANSFER_CANCELLED:
        return UsbStatus::Cancelled;
    case LIBUSB_TRANSFER_STALL:
        return UsbStatus::EndpointHalted;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return UsbStatus::DeviceRemoved;
    case LIBUSB_TRANSFER_OVERFLOW:
        return UsbStatus::Babble;
    case LIBUSB_TRANSFER_ERROR:
        return UsbStatus::RequestFailed;
    default:
        return UsbStatus::OperationFailed;
    }
}

std::shared_ptr<LibusbBackend> LibusbBackend::Create()
{
    libusb_context* context = nullptr;
    if (libusb_init(&context) != LIBUSB_SUCCESS)
        return nullptr;
    // Built with new because the constructor is private. The event thread gets the raw pointer,
    // which stays valid until the destructor joins that thread.
    std::shared_ptr<LibusbBackend> backend(new LibusbBackend);
    backend->m_context = context;
    // Starts at the creation time, so CompletedUpTo gives a current time before the first round
    // ends.
    backend->m_reapedUpTo = std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    backend->m_eventThread = std::thread([raw = backend.get()] { raw->EventLoop(); });
    return backend;
}

LibusbBackend::~LibusbBackend()
{
    // Hot-plug stops first, deregistering from libusb or joining the poll thread, while the
    // context still exists.
    StopHotplug();
    m_stop = true;
    // m_stop is set before the interrupt, so the woken loop sees it and leaves.
    if (m_context)
        libusb_interrupt_event_handler(m_context);
    if (m_eventThread.joinable())
        m_eventThread.join();
    // The context is freed only after the join, because the event thread uses it until then.
    if (m_context)
        libusb_exit(m_context);
}

void LibusbBackend::EventLoop()
{
    // Each round ends within a short look, so that the time up to which every completion has
    // been reaped keeps close to the wall's clock also while nothing comes.
    while (!m_stop) {
        // Taken before handling: a transfer completed before this moment is reaped within the
        // call, so the value stored afterwards never runs ahead of what was reaped.
        const auto started = std::chrono::steady_clock::now();
        // 10 ms per round, so the stored time lags the clock by about that much plus the handling
        // time.
        timeval tv{0, 10000};
        libusb_handle_events_timeout_completed(m_context, &tv, nullptr);
        m_reapedUpTo->store(started.time_since_epoch().count());
    }
}

bool LibusbBackend::Describe(libusb_device* device, UsbDeviceInfo& info)
{
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(device, &d) != LIBUSB_SUCCESS)
        return false;
    DescriptorBytes(d, info.descriptor);
    info.bus = libusb_get_bus_number(device);
    // Bus and address name one attachment: the kernel gives a re-plugged device a new address.
    // The libusb_device pointer would not do: without hot-plug support libusb makes new device
    // records for every list (so the device would never be found again), and a freed record's
    // address may be reused by the next device.
    info.identity = (std::uintptr_t(info.bus) << 8) | libusb_get_device_address(device);
    // Ports 1, 4, 2 give "1.4.2". A negative count, which is an error, yields no parts and falls
    // to the root-hub form below.
    std::uint8_t ports[8];
    const int count = libusb_get_port_numbers(device, ports, 8);
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(ports[i]);
    // A root hub has no port path; its address keeps the location unique.
    info.portPath = count > 0 ? parts.join(QLatin1Char('.')) : QStringLiteral("a%1").arg(libusb_get_device_address(device));
    return true;
}

std::vector<UsbDeviceInfo> LibusbBackend::Enumerate(std::uint16_t vendorId)
{
    std::vector<UsbDeviceInfo> result;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    if (count < 0)
        return result;
    for (ssize_t i = 0; i < count; ++i) {
        UsbDeviceInfo info;
        // Devices whose descriptor cannot be read are left out.
        if (Describe(list[i], info) && info.vendorId() == vendorId)
            result.push_back(info);
    }
    // The list's references are dropped; only the descriptions are kept.
    libusb_free_device_list(list, 1);
    std::sort(result.begin(), result.end(), LocationLess);
    return result;
}

libusb_device* LibusbBackend::FindDevice(const UsbDeviceInfo& device)
{
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    if (count < 0)
        return nullptr;
    libusb_device* found = nullptr;
    for (ssize_t i = 0; i < count && !found; ++i) {
        UsbDeviceInfo info;
        // Port path and descriptor must match as well as bus and address, so a different device
        // that got the same address is not taken for the one asked for.
        if (Describe(list[i], info) && info.identity == device.identity && info.portPath == device.portPath &&
            info.descriptor == device.descriptor)
            found = libusb_ref_device(list[i]);
    }
    libusb_free_device_list(list, 1);
    return found;
}

USBIO_STATUS LibusbBackend::Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle)
{
    libusb_device* dev = FindDevice(device);
    if (!dev)
        return UsbStatus::DeviceNotFound;
    libusb_device_handle* h = nullptr;
    int rc = libusb_open(dev, &h);
    // Just after an arrival udev may not have granted access yet.
    for (int attempt = 0; rc == LIBUSB_ERROR_ACCESS && attempt < 3; ++attempt) {
        // At most 3 retries, 100 ms apart. Other errors are not retried.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rc = libusb_open(dev, &h);
    }
    if (rc != LIBUSB_SUCCESS) {
        // On failure the reference from FindDevice is dropped. On success LibusbHandle takes it
        // over.
        libusb_unref_device(dev);
        return MapError(rc);
    }
    handle = std::make_shared<LibusbHandle>(dev, h, m_reapedUpTo);
    return UsbStatus::Success;
}

USBIO_STATUS LibusbBackend::Probe(const UsbDeviceInfo& device)
{
    libusb_device* dev = FindDevice(device);
    if (!dev)
        return UsbStatus::DeviceNotFound;
    libusb_device_handle* h = nullptr;
    int rc = libusb_open(dev, &h);
    // The open handle keeps its own reference to the device, so the one from FindDevice can go at
    // once.
    libusb_unref_device(dev);
    if (rc != LIBUSB_SUCCESS)
        return MapError(rc);
    // Interface 0 is claimed only to learn whether another process holds it, and a successful
    // claim is released at once.
    rc = ClaimInterface(h, 0);
    USBIO_STATUS status = UsbStatus::Success;
    if (rc == LIBUSB_SUCCESS)
        libusb_release_interface(h, 0);
    else if (rc == LIBUSB_ERROR_BUSY)
        status = UsbStatus::AcquiredByOtherProcess;
    // Other failures (no interface yet, an unconfigured device) do not mean someone holds it.
    libusb_close(h);
    return status;
}

int LibusbBackend::HotplugEntry(libusb_context*, libusb_device* device, int event, void* self)
{
    static_cast<LibusbBackend*>(self)->OnHotplug(device, event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    // Returning 0 keeps the callback registered; a non-zero return would make libusb deregister
    // it.
    return 0;
}

namespace {
int LIBUSB_CALL HotplugTrampoline(libusb_context* ctx, libusb_device* device, libusb_hotplug_event event, void* self)
{
    // Gives libusb a function with its own callback signature and calling convention, and forwards
    // through the public HotplugEntryFor because HotplugEntry is private.
    return LibusbBackend::HotplugEntryFor(ctx, device, int(event), self);
}
} // namespace

void LibusbBackend::OnHotplug(libusb_device* device, bool arrived)
{
    UsbDeviceInfo info;
    // The callback is copied under the lock and called after the lock is let go, so the user's
    // callback runs without m_hotplugLock held.
    HotplugCallback callback;
    {
        std::lock_guard lock(m_hotplugLock);
        // A device whose descriptor cannot be read is ignored, whether it arrived or left.
        if (!Describe(device, info))
            return;
        if (arrived) {
            if (m_known.count(info.identity))
                return; // reported twice (registration and event loop)
            // Remembered before the registration check, so that a later removal can still name the
            // device.
            m_known[info.identity] = info;
            // Present at start (reported from inside the registration, on the registering
            // thread): only remembered. A device plugged in meanwhile is reported by the event
            // thread and goes on.
            if (m_registering && std::this_thread::get_id() == m_registeringThread)
                return;
        } else {
            // Named as it was announced (the record libusb hands over may be half gone).
            auto it = m_known.find(info.identity);
            // A removal of a device never recorded is still reported, with the description read
            // now.
            if (it != m_known.end()) {
                info = it->second;
                m_known.erase(it);
            }
        }
        callback = m_callback;
    }
    if (callback)
        callback(arrived, info);
}

bool LibusbBackend::StartHotplug(HotplugCallback callback)
{
    std::unique_lock lock(m_hotplugLock);
    // A second start keeps the first callback and reports success.
    if (m_hotplugStarted)
        return true;
    m_callback = std::move(callback);
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
        m_registering = true;
        m_registeringThread = std::this_thread::get_id();
        // The lock is let go during registration because LIBUSB_HOTPLUG_ENUMERATE calls OnHotplug
        // on this thread, and OnHotplug takes m_hotplugLock.
        lock.unlock();
        libusb_hotplug_callback_handle handle = 0;
        // Only that vendor id is matched, with any product and class. The handle is kept for
        // deregistering.
        const int rc = libusb_hotplug_register_callback(
            m_context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
            LIBUSB_HOTPLUG_ENUMERATE, 0x5E9B, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            &HotplugTrampoline, this, &handle);
        lock.lock();
        m_registering = false;
        // On failure the callback is cleared and hot-plug stays stopped, so a later start may try
        // again.
        if (rc != LIBUSB_SUCCESS) {
            m_callback = nullptr;
            return false;
        }
        m_hotplugHandle = handle;
        m_hotplugStarted = true;
        return true;
    }
    // No hot-plug support here (some containers): compare the device list once a second.
    for (const UsbDeviceInfo& info : Enumerate(0x5E9B))
        m_polled[info.location()] = info;
    // The devices found above form the baseline and are not reported, like those enumerated during
    // registration. m_pollStop is cleared so that a stop requested earlier does not end the new
    // thread.
    m_polling = true;
    m_pollStop.clear();
    m_hotplugStarted = true;
    m_pollThread = std::thread([this] { PollLoop(); });
    return true;
}

void LibusbBackend::PollLoop()
{
    while (!m_pollStop.waitFor(1000)) {
        // Enumeration runs without the lock; only the comparison and the swap of views happen
        // under it.
        std::map<QString, UsbDeviceInfo> now;
        for (const UsbDeviceInfo& info : Enumerate(0x5E9B))
            now[info.location()] = info;
        HotplugCallback callback;
        std::vector<std::pair<bool, UsbDeviceInfo>> changes;
        {
            std::lock_guard lock(m_hotplugLock);
            // A different descriptor at the same location counts as a removal of the old device
            // and an arrival of the new one, so a device that re-enumerates at "1.4" with a new
            // product id gives two notices.
            for (const auto& [key, info] : m_polled)
                if (!now.count(key) || now[key].descriptor != info.descriptor)
                    changes.emplace_back(false, info);
            for (const auto& [key, info] : now)
                if (!m_polled.count(key) || m_polled[key].descriptor != info.descriptor)
                    changes.emplace_back(true, info);
            m_polled = now;
            callback = m_callback;
        }
        // Notices go out after the lock is let go, removals first.
        if (callback)
            for (const auto& [arrived, info] : changes)
                callback(arrived, info);
    }
}

void LibusbBackend::StopHotplug()
{
    std::unique_lock lock(m_hotplugLock);
    if (!m_hotplugStarted)
        return;
    m_hotplugStarted = false;
    // Once the callback is cleared no new notice starts, though one already copied by OnHotplug or
    // PollLoop may still run.
    m_callback = nullptr;
    // What was present is read afresh at the next start.
    m_known.clear();
    if (m_polling) {
        m_polling = false;
        m_pollStop.requestStop();
        // The lock is let go before the join, because PollLoop takes it on each pass.
        lock.unlock();
        if (m_pollThread.joinable())
            m_pollThread.join();
        return;
    }
    // The handle is copied under the lock and deregistered after the lock is let go, since
    // OnHotplug takes the same lock from libusb's callback.
    const int handle = m_hotplugHandle;
    lock.unlock();
    libusb_hotplug_deregister_callback(m_context, handle);
}
