/*
 * Holds the out-of-line members of the USB seam; Current and Install both go through the CSetupApi
 * singleton, which loads and keeps the backend.
 */
#include "UsbBackend.h"

#include "CSetupApi.h"
#include "DeviceName.h"

QString UsbDeviceInfo::location() const
{
    return DeviceName::Location(bus, portPath);
}

UsbBulkTransfer::~UsbBulkTransfer()
{
    if (backendData && freeBackendData)
        freeBackendData(backendData);
}

UsbDeviceHandle::~UsbDeviceHandle() = default;

std::chrono::steady_clock::time_point UsbDeviceHandle::CompletedUpTo()
{
    // Default for backends that cannot tell: it reports every transfer up to the present moment as
    // completed.
    return std::chrono::steady_clock::now();
}
UsbBackend::~UsbBackend() = default;

std::shared_ptr<UsbBackend> UsbBackend::Current()
{
    CSetupApi& api = CSetupApi::instance();
    api.Load();
    return api.Backend();
}

void UsbBackend::Install(std::shared_ptr<UsbBackend> backend)
{
    CSetupApi::instance().Install(std::move(backend));
}
