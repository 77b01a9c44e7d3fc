/*
 * Wraps one opened dongle for the transport: the device list comes from the current backend's
 * enumeration of the dongle vendor id, Open takes one entry and acquires a UsbSession for it, and
 * every later request goes through IoctlSync, which dispatches a driver-style control code on the
 * session under one mutex. Configuration and the bound endpoint are tracked here so that Close
 * undoes only a configuration made through this object, and Bind needs a configured session. The
 * typed wrappers below only package their arguments for IoctlSync.
 */
#include "CUsbIo.h"

#include "CSetupApi.h"
#include "DeviceName.h"
#include "UsbSession.h"

#include <cstdio>
#include <cstring>

CUsbIo::CUsbIo() = default;

// Closing in the destructor undoes a configuration made here and releases the session.
CUsbIo::~CUsbIo()
{
    Close();
}

HDEVINFO CUsbIo::CreateDeviceList(const char* classGuid)
{
    if (!classGuid)
        return nullptr;
    auto backend = UsbBackend::Current();
    if (!backend)
        return nullptr;
    // The caller owns the list and frees it with DestroyDeviceList; a missing backend or class id
    // gives null, not an empty list.
    auto* list = new UsbDeviceList;
    list->devices = backend->Enumerate(DeviceName::DongleVendorId);
    return list;
}

void CUsbIo::DestroyDeviceList(HDEVINFO list)
{
    delete list;
}

USBIO_STATUS CUsbIo::QueryDeviceInterface(int index, HDEVINFO list, const char* classGuid)
{
    if (!list || !classGuid)
        return UsbStatus::InvalidArgument;
    // Only the index is checked against the list; no device is touched.
    if (index < 0 || std::size_t(index) >= list->devices.size())
        return UsbStatus::NoSuchInstance;
    return UsbStatus::Success;
}

USBIO_STATUS CUsbIo::Open(int index, HDEVINFO list, const char* classGuid, bool checkVersion)
{
    std::lock_guard lock(m_lock);
    // A second Open on the same object is refused until Close.
    if (m_session)
        return UsbStatus::AlreadyOpen;
    if (list && !classGuid)
        return UsbStatus::InvalidArgument;
    auto backend = UsbBackend::Current();
    if (!backend)
        return UsbStatus::SetupLibraryMissing;

    UsbDeviceInfo device;
    if (list) {
        if (index < 0 || std::size_t(index) >= list->devices.size())
            return UsbStatus::NoSuchInstance;
        // The entry is copied, so the list may be destroyed after Open.
        device = list->devices[std::size_t(index)];
    } else {
        // No list: the device at that position of a fresh enumeration.
        const auto devices = backend->Enumerate(DeviceName::DongleVendorId);
        if (index < 0 || std::size_t(index) >= devices.size())
            return UsbStatus::DeviceNotFound;
        device = devices[std::size_t(index)];
    }

    std::shared_ptr<UsbSession> session;
    const USBIO_STATUS status = UsbSession::Acquire(backend, device, session);
    if (status != UsbStatus::Success)
        return status;

    // The driver-information request of the driver interface: ours reports interface version
    // 2.0x31, which passes the check.
    USBIO_DRIVER_INFO info;
    info.APIVersion = 0x0231;
    if (checkVersion && (((info.APIVersion >> 8) & 0xFF) != 2 || (info.APIVersion & 0xFF) < 0x31))
        return UsbStatus::VersionMismatch;

    // State from an earlier session is reset; a configuration is recorded here only by
    // SetConfiguration.
    m_session = std::move(session);
    m_device = device;
    m_configuredHere = false;
    m_boundEndpoint = 0;
    return UsbStatus::Success;
}

void CUsbIo::Close()
{
    std::lock_guard lock(m_lock);
    if (!m_session)
        return;
    // Only a configuration made through this object is undone; one reported as already present
    // still counts as made here (see SetConfiguration).
    if (m_configuredHere)
        m_session->Unconfigure();
    m_configuredHere = false;
    m_boundEndpoint = 0;
    m_session.reset();
}

bool CUsbIo::IsOpen() const
{
    std::lock_guard lock(m_lock);
    return m_session != nullptr;
}

std::shared_ptr<UsbSession> CUsbIo::session() const
{
    std::lock_guard lock(m_lock);
    return m_session;
}

USBIO_STATUS CUsbIo::IoctlSync(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                               std::uint32_t outSize, std::uint32_t* bytesReturned)
{
    // Every request runs under the same mutex as Open and Close, so the session cannot be released
    // in the middle of one.
    std::lock_guard lock(m_lock);
    if (!m_session)
        return UsbStatus::DeviceNotOpen;
    std::uint32_t returned = 0;
    USBIO_STATUS status = UsbStatus::Success;
    UsbDeviceHandle& handle = m_session->Handle();

    switch (code) {
    case UsbIoctl::GetDescriptor: {
        // The buffer must hold the full 18-byte device descriptor; on failure nothing is copied
        // and zero bytes are reported.
        if (!out || outSize < 18)
            return UsbStatus::InvalidParameter;
        std::array<std::uint8_t, 18> descriptor{};
        status = handle.GetDeviceDescriptor(descriptor);
        if (status == UsbStatus::Success) {
            std::memcpy(out, descriptor.data(), 18);
            returned = 18;
        }
        break;
    }
    case UsbIoctl::SetConfiguration: {
        if (!in || inSize < sizeof(USBIO_SET_CONFIGURATION))
            return UsbStatus::InvalidParameter;
        USBIO_SET_CONFIGURATION request;
        std::memcpy(&request, in, sizeof request);
        if (request.NbOfInterfaces < 1)
            return UsbStatus::InvalidParameter;
        // Configuring twice through one object is refused; only the first interface of the request
        // is used.
        if (m_configuredHere)
            return UsbStatus::AlreadyConfigured;
        status = m_session->Configure(request.ConfigurationIndex, request.InterfaceList[0].InterfaceIndex,
                                      request.InterfaceList[0].AlternateSettingIndex);
        // AlreadyConfigured is kept as the returned status but still marks the configuration as
        // made here, so Close and Unconfigure will undo it.
        if (status == UsbStatus::Success || status == UsbStatus::AlreadyConfigured) {
            m_configuredHere = true;
            m_claimedInterface = request.InterfaceList[0].InterfaceIndex;
        }
        break;
    }
    case UsbIoctl::Unconfigure:
        if (m_configuredHere)
            m_session->Unconfigure();
        m_configuredHere = false;
        break;
    case UsbIoctl::ClassOrVendorOutRequest: {
        // The data travels in the out buffer, whose size becomes the 16-bit length of the control
        // transfer.
        if (!in || inSize < sizeof(USBIO_CLASS_OR_VENDOR_REQUEST) || outSize > 0xFFFF)
            return UsbStatus::InvalidParameter;
        USBIO_CLASS_OR_VENDOR_REQUEST request;
        std::memcpy(&request, in, sizeof request);
        // bmRequestType: host to device, type in bits 5-6, recipient in bits 0-4.
        const std::uint8_t requestType =
            std::uint8_t(((request.Type & 3) << 5) | (request.Recipient & 0x1F) | request.RequestTypeReservedBits);
        // Example: Type 2, Recipient 0 and no reserved bits give (2 << 5) | 0 = 0x40 as the
        // request type built above.
        status = handle.ControlOut(requestType, request.Request, request.Value, request.Index,
                                   static_cast<const std::uint8_t*>(out), std::uint16_t(outSize), ControlTimeoutMs);
        if (status == UsbStatus::Success)
            returned = outSize;
        break;
    }
    case UsbIoctl::GetDriverInfo: {
        if (!out || outSize < sizeof(USBIO_DRIVER_INFO))
            return UsbStatus::InvalidParameter;
        USBIO_DRIVER_INFO info;
        // Reports the same interface version that Open's check accepts.
        info.APIVersion = 0x0231;
        info.DriverVersion = 0x0100;
        info.DriverBuildNumber = 1;
        std::memcpy(out, &info, sizeof info);
        returned = sizeof info;
        break;
    }
    case UsbIoctl::Bind: {
        if (!in || inSize < 1)
            return UsbStatus::InvalidParameter;
        const std::uint8_t endpoint = *static_cast<const std::uint8_t*>(in);
        // One endpoint at a time, and only on a configured session that has it; Unbind must come
        // before binding another.
        if (m_boundEndpoint != 0)
            return UsbStatus::AlreadyBound;
        if (!m_session->Configured())
            return UsbStatus::NotConfigured;
        if (!handle.HasEndpoint(endpoint))
            return UsbStatus::PipeNotFound;
        m_boundEndpoint = endpoint;
        break;
    }
    case UsbIoctl::Unbind:
        if (m_boundEndpoint == 0)
            return UsbStatus::NotBound;
        m_boundEndpoint = 0;
        break;
    case UsbIoctl::ProbeDevice: {
        // Free, or held by this process (the other end of the dongle): it may be taken.
        auto backend = UsbBackend::Current();
        if (!backend)
            return UsbStatus::SetupLibraryMissing;
        // A session this process has already configured counts as takeable without asking the
        // backend.
        status = m_session->Configured() ? UsbStatus::Success : backend->Probe(m_device);
        break;
    }
    default:
        return UsbStatus::NotSupported;
    }
    // Early returns above leave *bytesReturned untouched; a failed request that reaches here
    // reports 0.
    if (bytesReturned)
        *bytesReturned = returned;
    return status;
}

USBIO_STATUS CUsbIo::GetDeviceDescriptor(std::array<std::uint8_t, 18>& descriptor)
{
    // The GetDescriptor case of IoctlSync reads only the out buffer; these input words are passed
    // but not examined.
    const std::uint32_t in[2] = {0, 1};
    return IoctlSync(UsbIoctl::GetDescriptor, in, sizeof in, descriptor.data(), 18, nullptr);
}

USBIO_STATUS CUsbIo::SetConfiguration(const USBIO_SET_CONFIGURATION& request)
{
    return IoctlSync(UsbIoctl::SetConfiguration, &request, sizeof request, nullptr, 0, nullptr);
}

USBIO_STATUS CUsbIo::Unconfigure()
{
    return IoctlSync(UsbIoctl::Unconfigure, nullptr, 0, nullptr, 0, nullptr);
}

USBIO_STATUS CUsbIo::VendorOutRequest(const USBIO_CLASS_OR_VENDOR_REQUEST& request, const void* data,
                                      std::uint32_t& length)
{
    std::uint32_t sent = 0;
    // A null data pointer sends a zero-length request; length is overwritten with the bytes sent,
    // 0 on failure.
    const USBIO_STATUS status = IoctlSync(UsbIoctl::ClassOrVendorOutRequest, &request, sizeof request,
                                          const_cast<void*>(data), data ? length : 0, &sent);
    length = sent;
    return status;
}

USBIO_STATUS CUsbIo::GetDriverInfo(USBIO_DRIVER_INFO& info)
{
    return IoctlSync(UsbIoctl::GetDriverInfo, nullptr, 0, &info, sizeof info, nullptr);
}

USBIO_STATUS CUsbIo::ProbeDevice()
{
    return IoctlSync(UsbIoctl::ProbeDevice, nullptr, 0, nullptr, 0, nullptr);
}

QString CUsbIo::InstanceId() const
{
    std::lock_guard lock(m_lock);
    if (!m_session)
        return QString();
    // Empty while closed; otherwise built from vendor id, product id and USB location, so two
    // identical dongles differ by location.
    return DeviceName::InstanceId(m_device.vendorId(), m_device.productId(), m_device.location());
}

QString CUsbIo::Location() const
{
    std::lock_guard lock(m_lock);
    return m_session ? m_device.location() : QString();
}

char* CUsbIo::GetErrorText(char* buf, std::size_t size, USBIO_STATUS status)
{
    if (!buf || size == 0)
        return buf;
    // snprintf truncates to size and always terminates the text, so a short buffer yields a cut
    // message.
    std::snprintf(buf, size, "Error code 0x%08X: %s", static_cast<unsigned>(status), UsbStatusText(status));
    return buf;
}
