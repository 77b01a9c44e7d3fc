#pragma once

#include "UsbStatus.h"

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The seam below CUsbIo: what the USB access classes need of the system. Two backends
// implement it, libusb-1.0 (the default) and the simulated dongle (TAMBOR_USB_BACKEND=sim),
// so discovery, the reader thread, the buffer pool and the writer are the same code on both.

// One present device as enumeration sees it.
struct UsbDeviceInfo
{
    int bus = 0;
    QString portPath;                          // "4.2": port numbers from the root, dot-separated
    std::array<std::uint8_t, 18> descriptor{}; // the standard device descriptor
    // Tells one attachment from the next at the same place (libusb: bus and device address;
    // the simulator: its device record).
    std::uintptr_t identity = 0;
    std::uint16_t vendorId() const { return std::uint16_t(descriptor[8] | descriptor[9] << 8); }
    std::uint16_t productId() const { return std::uint16_t(descriptor[10] | descriptor[11] << 8); }
    std::uint16_t bcdDevice() const { return std::uint16_t(descriptor[12] | descriptor[13] << 8); }
    QString location() const;                  // "<bus>&<port path>&0", see DeviceName.h
};

// One bulk transfer in flight. The backend calls `done` exactly once per submit, on any thread
// (its event thread, or inside SubmitBulk when it ends at once); after `done` the transfer
// belongs to its owner again.
struct UsbBulkTransfer
{
    std::uint8_t endpoint = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::function<void(USBIO_STATUS status, std::uint32_t actualLength)> done;
    // For an IN transfer, set before `done`: when its data reached the host, as early as the
    // backend can tell (the epoch: not known).
    std::chrono::steady_clock::time_point arrived{};
    void* backendData = nullptr;   // the backend's own record (a libusb_transfer)
    std::function<void(void*)> freeBackendData;
    ~UsbBulkTransfer();
};

// An opened device. Shared by every CUsbIo object of the process that opened the same device.
class UsbDeviceHandle
{
public:
    virtual ~UsbDeviceHandle();
    virtual USBIO_STATUS GetDeviceDescriptor(std::array<std::uint8_t, 18>& out) = 0;
    // Selects the configuration of the given index and claims the interface (alternate setting).
    virtual USBIO_STATUS Configure(std::uint16_t configurationIndex, std::uint16_t interfaceIndex,
                                   std::uint16_t alternateSetting) = 0;
    virtual void ReleaseInterface(std::uint16_t interfaceIndex) = 0;
    virtual bool HasEndpoint(std::uint8_t address) = 0;
    // A vendor/class OUT request on the default pipe, bounded by timeoutMs.
    virtual USBIO_STATUS ControlOut(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                                    std::uint16_t index, const std::uint8_t* data, std::uint16_t length,
                                    unsigned timeoutMs) = 0;
    virtual USBIO_STATUS SubmitBulk(UsbBulkTransfer& transfer) = 0;
    // Makes a submitted transfer end soon (status Cancelled unless it ended first).
    virtual void Cancel(UsbBulkTransfer& transfer) = 0;
    // Every IN transfer whose data reached the host before the time returned has had its `done`
    // called, or has it running. A program that stood still (a debugger, a suspended machine)
    // finds this behind the wall's clock until the backend has caught up.
    virtual std::chrono::steady_clock::time_point CompletedUpTo();
};

class UsbBackend
{
public:
    virtual ~UsbBackend();

    // Present devices of the vendor, sorted by bus and port path so that every search sees
    // them in the same order.
    virtual std::vector<UsbDeviceInfo> Enumerate(std::uint16_t vendorId) = 0;
    virtual USBIO_STATUS Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle) = 0;
    // 0 when no other process holds the device (a fresh claim succeeds).
    virtual USBIO_STATUS Probe(const UsbDeviceInfo& device) = 0;

    // Arrival and removal of the vendor's devices; the callback runs on the backend's thread.
    using HotplugCallback = std::function<void(bool arrived, const UsbDeviceInfo& device)>;
    virtual bool StartHotplug(HotplugCallback callback) = 0;
    virtual void StopHotplug() = 0;

    virtual QString Name() const = 0;

    // The backend in use, made by CSetupApi::Load on first use (TAMBOR_USB_BACKEND=sim selects
    // the simulated dongle). Null when none could be made.
    static std::shared_ptr<UsbBackend> Current();
    // Installs a backend (tests); null makes the next Current() load one again.
    static void Install(std::shared_ptr<UsbBackend> backend);
};

// Made by the simulator library (TAMBOR_USB_BACKEND=sim).
std::shared_ptr<UsbBackend> CreateSimulatedUsbBackendFromEnvironment();
