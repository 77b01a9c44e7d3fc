#pragma once

#include "HostHarness.h"
#include "SimBackend.h"
#include "TestHelpers.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>


class CMainFrame;
class CSpiWordBar;
class CTamborApp;

// A word of `length` bits has gone out to the dongle and is owed a reply, as the writer has it.
// The device views' words are one sender's, the host's own words another's.
void oweReply(CTamborApp& app, std::uint32_t length, bool hostWord = false);

// The word panes and the word bar as drawn, once the traffic waiting for the next screen
// refresh is.
QString drawnPane(CMainFrame* frame, int id);
CSpiWordBar* drawnWordBar(CMainFrame* frame);

// A "Plugins" folder with copies of the named test plug-ins.
class PluginFolder
{
public:
    explicit PluginFolder(const QStringList& plugins);
    QString path() const { return m_dir.path() + QStringLiteral("/Plugins"); }

private:
    QTemporaryDir m_dir;
};

// An S-record image with S1 records of `bytes` at `address` (and an S0 and S9 around them).
QStringList sRecordLines(std::uint16_t address, const std::vector<std::uint8_t>& bytes);
bool writeLines(const QString& path, const QStringList& lines);

// A backend over the simulated one whose devices of one product id lack one endpoint (0: none)
// and, optionally, stall every vendor request of one number.
class EndpointHidingBackend : public UsbBackend
{
public:
    EndpointHidingBackend(std::shared_ptr<SimBackend> inner, std::uint16_t productId, std::uint8_t endpoint,
                          std::uint8_t failedRequest = 0)
        : m_inner(std::move(inner)), m_productId(productId), m_endpoint(endpoint), m_failedRequest(failedRequest)
    {
    }
    std::vector<UsbDeviceInfo> Enumerate(std::uint16_t vendorId) override { return m_inner->Enumerate(vendorId); }
    USBIO_STATUS Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle) override;
    USBIO_STATUS Probe(const UsbDeviceInfo& device) override { return m_inner->Probe(device); }
    bool StartHotplug(HotplugCallback callback) override { return m_inner->StartHotplug(std::move(callback)); }
    void StopHotplug() override { m_inner->StopHotplug(); }
    QString Name() const override { return QStringLiteral("hiding sim"); }

private:
    std::shared_ptr<SimBackend> m_inner;
    std::uint16_t m_productId;
    std::uint8_t m_endpoint;
    std::uint8_t m_failedRequest;
};
