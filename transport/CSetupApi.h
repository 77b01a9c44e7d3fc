#pragma once

#include "UsbBackend.h"

#include <memory>
#include <mutex>

// The binding of the system's USB layer, made on first use and kept for the run: the backend
// named by TAMBOR_USB_BACKEND ("sim" for the simulated dongle, libusb otherwise).
class CSetupApi
{
public:
    static CSetupApi& instance();
    // TAMBOR_USB_BACKEND names the simulated dongle ("sim" or "sim:<profile>").
    static bool SimulatedChosen();
    // True when a backend is there (loaded now or before).
    bool Load();
    void Unload();
    std::shared_ptr<UsbBackend> Backend();
    void Install(std::shared_ptr<UsbBackend> backend);

private:
    std::mutex m_lock;
    std::shared_ptr<UsbBackend> m_backend;
};
