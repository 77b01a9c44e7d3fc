#pragma once

#include <QString>
#include <cstdint>

// Status codes of the USB layer. 0 is success; the 0xE000xxxx values are the driver's own
// codes, which the libusb and simulated backends produce for the matching outcomes so that
// the texts and the decisions built on them (already configured, time-out, removed, ...)
// stay the same whatever is below.
using USBIO_STATUS = std::uint32_t;

namespace UsbStatus {
constexpr USBIO_STATUS Success = 0;
// A transfer that has been started and not yet ended (the system's "I/O pending").
constexpr USBIO_STATUS Pending = 997;

constexpr USBIO_STATUS StallPid = 0xE0000004;
constexpr USBIO_STATUS Babble = 0xE0000012;
constexpr USBIO_STATUS EndpointHalted = 0xE0000030;
constexpr USBIO_STATUS NoSystemMemory = 0xE0000100;
constexpr USBIO_STATUS RequestFailed = 0xE0000500;
constexpr USBIO_STATUS Cancelled = 0xE0010000;
constexpr USBIO_STATUS OperationFailed = 0xE0001000;
constexpr USBIO_STATUS OutOfMemory = 0xE0001003;
constexpr USBIO_STATUS AlreadyConfigured = 0xE0001005;
constexpr USBIO_STATUS NotConfigured = 0xE0001006;
constexpr USBIO_STATUS AlreadyBound = 0xE0001008;
constexpr USBIO_STATUS NotBound = 0xE0001009;
constexpr USBIO_STATUS DeviceRemoved = 0xE000100A;
constexpr USBIO_STATUS NotSupported = 0xE000100B;
constexpr USBIO_STATUS Timeout = 0xE000100C;
constexpr USBIO_STATUS PipeNotFound = 0xE0001013;
constexpr USBIO_STATUS InterfaceNotFound = 0xE0001016;
constexpr USBIO_STATUS InvalidParameter = 0xE0001018;
constexpr USBIO_STATUS PoweredDown = 0xE000101B;
constexpr USBIO_STATUS VersionMismatch = 0xE000101C;
constexpr USBIO_STATUS ExtraEvent = 0xE000101E;
constexpr USBIO_STATUS AcquiredByOtherProcess = 0xE0001020;
constexpr USBIO_STATUS DeviceNotFound = 0xE0001100;
constexpr USBIO_STATUS DeviceNotOpen = 0xE0001102;
constexpr USBIO_STATUS NoSuchInstance = 0xE0001104;
constexpr USBIO_STATUS InvalidArgument = 0xE0001105;
constexpr USBIO_STATUS SetupLibraryMissing = 0xE0001106;
constexpr USBIO_STATUS AlreadyOpen = 0xE0001107;
} // namespace UsbStatus

// The text of a status from the driver's table ("No error.", "Device is removed.", ...);
// a code without a row gives "Windows system error code.".
const char* UsbStatusText(USBIO_STATUS status);

// "Error code 0x%08X: %s" with the status and its text.
QString UsbErrorText(USBIO_STATUS status);
