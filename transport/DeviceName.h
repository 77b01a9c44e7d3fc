#pragma once

#include <QString>
#include <cstdint>

// Names of the dongle as the frame sees them in arrival and removal notices and as the reader
// stores its device id. Built in one place for discovery and hot-plug so both sides agree:
//   location        "<bus>&<port path, dots>&0"          e.g. 1&4.2&0
//   instance id     USB\VID_5E9B&PID_0017\1&4.2&0
//   stored id       USB#VID_5E9B&PID_0017#1&4.2&0        (upper case, '\' -> '#')
//   interface name  \\?\USB#VID_5E9B&PID_0017#1&4.2&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}
// The '&' around the location makes ids substring-safe: a dongle on port 1 ("1&1&0") is never
// found inside the name of one on port 10 ("1&10&0").
namespace DeviceName {

inline constexpr std::uint16_t DongleVendorId = 0x5E9B;
inline constexpr std::uint16_t DongleProductId = 0x0017;
inline constexpr std::uint16_t BootLoaderProductId = 0xFFFF;
inline constexpr const char* InterfaceClassGuid = "{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}";

// "<bus>&<port path>&0" for bus 1, ports {4, 2}.
QString Location(int bus, const QString& portPath);
QString InstanceId(std::uint16_t vendorId, std::uint16_t productId, const QString& location);
QString InterfaceName(std::uint16_t vendorId, std::uint16_t productId, const QString& location);
// Upper case, every backslash replaced by '#': what the reader keeps as its device id.
QString StoredId(const QString& instanceId);

// The frame's test of a notice name: contains "VID_5E9B" and "PID_0017" or "PID_FFFF"
// (case-insensitive).
bool IsDongleName(const QString& name);
// The frame's removal test: the upper-cased name contains the stored id (an empty id matches).
bool NameContainsId(const QString& name, const QString& storedId);

} // namespace DeviceName
