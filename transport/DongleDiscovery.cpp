/*
 * Finds one end of the dongle for a DongleDevice block. It rebuilds the block's device list and
 * walks it by index, taking the first device whose descriptor matches the block's vendor and
 * product id and the optional location, and whose probe succeeds. The block then owns the list and
 * records the index. Helpers extract a location from a stored id and turn the block's interface
 * fields into a configuration request.
 */
#include "DongleDiscovery.h"

bool FindDongleDevice(DongleDevice& device, bool wide, const QString& requiredLocation, QString* instanceId)
{
    CUsbIo::DestroyDeviceList(device.deviceList);
    device.deviceList = CUsbIo::CreateDeviceList(DeviceName::InterfaceClassGuid);
    device.deviceIndex = -1;
    if (!device.deviceList)
        return false;

    for (int index = 0;; ++index) {
        CUsbIo probe;
        // A failed query marks the end of the list, so no match was found and the walk returns
        // false.
        if (probe.QueryDeviceInterface(index, device.deviceList, DeviceName::InterfaceClassGuid) != UsbStatus::Success)
            return false;
        if (probe.Open(index, device.deviceList, DeviceName::InterfaceClassGuid, true) != UsbStatus::Success)
            continue;
        std::array<std::uint8_t, 18> descriptor{};
        if (probe.GetDeviceDescriptor(descriptor) == UsbStatus::Success) {
            // These are little-endian fields of the standard USB device descriptor: idVendor at
            // offset 8, idProduct at 10 and bcdDevice at 12.
            const std::uint16_t vendorId = std::uint16_t(descriptor[8] | descriptor[9] << 8);
            const std::uint16_t productId = std::uint16_t(descriptor[10] | descriptor[11] << 8);
            const std::uint16_t release = std::uint16_t(descriptor[12] | descriptor[13] << 8);
            const bool placeOk = requiredLocation.isEmpty() || probe.Location().compare(requiredLocation, Qt::CaseInsensitive) == 0;
            if (vendorId == device.vendorId && productId == device.productId && placeOk) {
                // Any release other than 0x0100 or 0x0200 keeps the block's earlier size. The size
                // is set even when the probe below then fails.
                if (release == 0x0100)
                    device.transferSize = 8;
                else if (release == 0x0200)
                    device.transferSize = wide ? 32 : 16;
                if (probe.ProbeDevice() == UsbStatus::Success) {
                    device.deviceIndex = index;
                    if (instanceId)
                        *instanceId = probe.InstanceId().left(200);
                    return true;
                }
            }
        }
    }
}

QString LocationOfDeviceId(const QString& storedId)
{
    const int cut = storedId.lastIndexOf(QLatin1Char('#'));
    return cut < 0 ? QString() : storedId.mid(cut + 1);
}

USBIO_SET_CONFIGURATION MakeConfiguration(const DongleDevice& device)
{
    USBIO_SET_CONFIGURATION request{};
    request.ConfigurationIndex = device.configurationIndex;
    request.NbOfInterfaces = device.numberOfInterfaces;
    request.InterfaceList[0].InterfaceIndex = device.interfaceIndex;
    request.InterfaceList[0].AlternateSettingIndex = device.alternateSetting;
    request.InterfaceList[0].MaximumTransferSize = device.maximumTransferSize;
    return request;
}
