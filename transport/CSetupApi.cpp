/*
 * Keeps one process-wide USB backend behind a mutex: Load creates it once (simulated or libusb, by
 * the environment variable), Install replaces it, Unload drops it, and Backend returns a shared
 * copy that outlives a later Unload.
 */
#include "CSetupApi.h"

#include "LibusbBackend.h"

#include <QByteArray>
#include <cstdlib>

CSetupApi& CSetupApi::instance()
{
    static CSetupApi api;
    return api;
}

bool CSetupApi::SimulatedChosen()
{
    const QByteArray choice = qgetenv("TAMBOR_USB_BACKEND").trimmed().toLower();
    // The value is trimmed and lower-cased first, so " Sim:x" also chooses the simulator.
    return choice == "sim" || choice.startsWith("sim:");
}

bool CSetupApi::Load()
{
    std::lock_guard lock(m_lock);
    if (m_backend)
        return true;
    if (SimulatedChosen())
        m_backend = CreateSimulatedUsbBackendFromEnvironment();
    else
        m_backend = LibusbBackend::Create();
    return m_backend != nullptr;
}

void CSetupApi::Unload()
{
    std::lock_guard lock(m_lock);
    m_backend.reset();
}

std::shared_ptr<UsbBackend> CSetupApi::Backend()
{
    std::lock_guard lock(m_lock);
    return m_backend;
}

void CSetupApi::Install(std::shared_ptr<UsbBackend> backend)
{
    std::lock_guard lock(m_lock);
    m_backend = std::move(backend);
}
