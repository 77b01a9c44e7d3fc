#pragma once

#include "UsbBackend.h"
#include "UsbStatus.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The present devices of the dongle's interface class, in enumeration order.
struct UsbDeviceList
{
    std::vector<UsbDeviceInfo> devices;
};
using HDEVINFO = UsbDeviceList*;

// Request codes of the driver interface; IoctlSync switches on them.
namespace UsbIoctl {
constexpr std::uint32_t GetDescriptor = 0x80942006;
constexpr std::uint32_t SetConfiguration = 0x80942024;
constexpr std::uint32_t Unconfigure = 0x80942028;
constexpr std::uint32_t ClassOrVendorOutRequest = 0x80942035;
constexpr std::uint32_t GetDriverInfo = 0x8094206C;
constexpr std::uint32_t Bind = 0x80942078;
constexpr std::uint32_t Unbind = 0x8094207C;
constexpr std::uint32_t AbortPipe = 0x80942084;
constexpr std::uint32_t ProbeDevice = 0x809420C8;
} // namespace UsbIoctl

#pragma pack(push, 1)
struct USBIO_INTERFACE_SETTING
{
    std::uint16_t InterfaceIndex = 0;
    std::uint16_t AlternateSettingIndex = 0;
    std::uint32_t MaximumTransferSize = 0;
};
// The 260-byte configuration request.
struct USBIO_SET_CONFIGURATION
{
    std::uint16_t ConfigurationIndex = 0;
    std::uint16_t NbOfInterfaces = 0;
    USBIO_INTERFACE_SETTING InterfaceList[32];
};
static_assert(sizeof(USBIO_SET_CONFIGURATION) == 260);
// The 18-byte vendor or class request header.
struct USBIO_CLASS_OR_VENDOR_REQUEST
{
    std::uint32_t Flags = 0;
    std::uint32_t Type = 2;        // 2 = vendor
    std::uint32_t Recipient = 0;   // 0 = device
    std::uint8_t RequestTypeReservedBits = 0;
    std::uint8_t Request = 0;
    std::uint16_t Value = 0;
    std::uint16_t Index = 0;
};
static_assert(sizeof(USBIO_CLASS_OR_VENDOR_REQUEST) == 18);
struct USBIO_DRIVER_INFO
{
    std::uint32_t APIVersion = 0;   // major in bits 8-15, minor in bits 0-7
    std::uint32_t DriverVersion = 0;
    std::uint32_t DriverBuildNumber = 0;
};
struct USBIO_BIND_PIPE
{
    std::uint8_t EndpointAddress = 0;
};
#pragma pack(pop)

class UsbSession;

// One device handle with its control requests. Several CUsbIo objects of the process that
// open the same physical device share one session (one libusb handle): the first
// configuration claims the interface, later ones get "already configured", as the driver
// would answer.
class CUsbIo
{
public:
    CUsbIo();
    virtual ~CUsbIo();
    CUsbIo(const CUsbIo&) = delete;
    CUsbIo& operator=(const CUsbIo&) = delete;

    // The present devices of the interface class (the dongle's vendor id); null when the
    // USB layer cannot be had.
    static HDEVINFO CreateDeviceList(const char* classGuid);
    static void DestroyDeviceList(HDEVINFO list);

    // 0 when `list` has a device at `index`; NoSuchInstance past the end.
    USBIO_STATUS QueryDeviceInterface(int index, HDEVINFO list, const char* classGuid);
    USBIO_STATUS Open(int index, HDEVINFO list, const char* classGuid, bool checkVersion = true);
    void Close();
    bool IsOpen() const;

    // The one entry of every request: DeviceNotOpen on a closed object; serialised per object.
    USBIO_STATUS IoctlSync(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                           std::uint32_t outSize, std::uint32_t* bytesReturned);

    USBIO_STATUS GetDeviceDescriptor(std::array<std::uint8_t, 18>& descriptor);
    USBIO_STATUS SetConfiguration(const USBIO_SET_CONFIGURATION& request);
    USBIO_STATUS Unconfigure();
    // Data may be null with length 0; `length` comes back as the bytes sent.
    USBIO_STATUS VendorOutRequest(const USBIO_CLASS_OR_VENDOR_REQUEST& request, const void* data,
                                  std::uint32_t& length);
    USBIO_STATUS GetDriverInfo(USBIO_DRIVER_INFO& info);
    USBIO_STATUS ProbeDevice();

    // Instance id of the opened device ("USB\VID_5E9B&PID_0017\1&4.2&0"); empty when closed.
    QString InstanceId() const;
    // Location of the opened device ("1&4.2&0"); empty when closed.
    QString Location() const;

    // "Error code 0x%08X: %s" into buf, cut to `size` characters, always terminated.
    static char* GetErrorText(char* buf, std::size_t size, USBIO_STATUS status);

    // Bound of every control request (a dongle that stopped answering must not hang the caller).
    static constexpr unsigned ControlTimeoutMs = 5000;

protected:
    std::shared_ptr<UsbSession> session() const;
    mutable std::mutex m_lock;   // serialises the requests of this object
    std::shared_ptr<UsbSession> m_session;
    UsbDeviceInfo m_device;
    bool m_configuredHere = false;
    std::uint16_t m_claimedInterface = 0;
    std::atomic<std::uint8_t> m_boundEndpoint{0}; // CUsbIoPipe: the endpoint this handle is bound to
};
