#pragma once

#include "CUsbIo.h"
#include "DeviceName.h"

#include <cstdint>

// The device block of one end of the dongle (the reader's IN side or the writer's OUT side).
struct DongleDevice
{
    std::uint16_t vendorId = DeviceName::DongleVendorId;
    std::uint16_t productId = DeviceName::DongleProductId; // 0xFFFF while looking for a boot loader
    std::uint8_t endpointAddress = 0;
    std::uint8_t transferSize = 8;     // set by discovery from bcdDevice
    std::uint16_t configurationIndex = 0;
    std::uint16_t numberOfInterfaces = 1;
    std::uint16_t interfaceIndex = 0;
    std::uint16_t alternateSetting = 0;
    std::uint32_t maximumTransferSize = 0;
    HDEVINFO deviceList = nullptr;     // owned; rebuilt by every FindDongle
    int deviceIndex = -1;              // index of the taken device in deviceList
};
