/*
 * Fixtures for host tests. PluginFolder copies the named test modules into its folder.
 * sRecordLines and writeLines turn bytes into S-record text and write it to disk.
 * EndpointHidingBackend wraps another backend so that one product's handle hides an endpoint and
 * stalls one control request. The draw helpers flush pending word display before reading the
 * frame, and oweReply makes the writer's OwedWords record one written word.
 */
#include "AppSupport.h"

#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"

#include <QTreeWidget>

#include <QTest>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

PluginFolder::PluginFolder(const QStringList& plugins)
{
    QDir().mkpath(path());
    for (const QString& name : plugins)
        QFile::copy(QStringLiteral(TEST_PLUGIN_DIR "/") + name + QStringLiteral(".so"),
                    path() + QLatin1Char('/') + name + QStringLiteral(".so"));
}

// Data goes out as S1 records of up to 16 bytes each, so 20 bytes at 0x1000 give records at 0x1000
// (16 bytes) and 0x1010 (4 bytes). The fixed first and last lines frame them.
QStringList sRecordLines(std::uint16_t address, const std::vector<std::uint8_t>& bytes)
{
    QStringList lines{QStringLiteral("S00600004844521B")};
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        // The address is cut to 16 bits, so data that runs past 0xFFFF wraps to address 0.
        const std::uint16_t a = std::uint16_t(address + at);
        // The count field is n + 3 to cover the two address bytes and the checksum byte. The
        // checksum is the one's complement of the low byte of count + address bytes + data.
        unsigned sum = unsigned(n + 3) + (a >> 8) + (a & 0xFF);
        QString line = QStringLiteral("S1%1%2").arg(n + 3, 2, 16, QLatin1Char('0')).arg(a, 4, 16, QLatin1Char('0'));
        for (std::size_t i = 0; i < n; ++i) {
            line += QStringLiteral("%1").arg(bytes[at + i], 2, 16, QLatin1Char('0'));
            sum += bytes[at + i];
        }
        line += QStringLiteral("%1").arg((~sum) & 0xFF, 2, 16, QLatin1Char('0'));
        lines << line.toUpper();
    }
    lines << QStringLiteral("S9030000FC");
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    // Only a failed open returns false. Each line is written as Latin-1 followed by CRLF.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& l : lines)
        f.write((l + QStringLiteral("\r\n")).toLatin1());
    return true;
}

namespace {
class HidingHandle : public UsbDeviceHandle
{
public:
    HidingHandle(std::shared_ptr<UsbDeviceHandle> inner, std::uint8_t hidden, std::uint8_t failedRequest)
        : m_inner(std::move(inner)), m_hidden(hidden), m_failedRequest(failedRequest)
    {
    }
    USBIO_STATUS GetDeviceDescriptor(std::array<std::uint8_t, 18>& out) override { return m_inner->GetDeviceDescriptor(out); }
    USBIO_STATUS Configure(std::uint16_t c, std::uint16_t i, std::uint16_t a) override { return m_inner->Configure(c, i, a); }
    void ReleaseInterface(std::uint16_t i) override { m_inner->ReleaseInterface(i); }
    // The hidden endpoint is reported as absent; every other endpoint is answered by the wrapped
    // handle.
    bool HasEndpoint(std::uint8_t address) override { return address != m_hidden && m_inner->HasEndpoint(address); }
    USBIO_STATUS ControlOut(std::uint8_t t, std::uint8_t r, std::uint16_t v, std::uint16_t i, const std::uint8_t* d,
                            std::uint16_t l, unsigned ms) override
    {
        // A failedRequest of 0 stalls nothing. Any other value stalls that request code whatever
        // its other fields.
        if (m_failedRequest != 0 && r == m_failedRequest)
            return UsbStatus::StallPid;
        return m_inner->ControlOut(t, r, v, i, d, l, ms);
    }
    USBIO_STATUS SubmitBulk(UsbBulkTransfer& transfer) override { return m_inner->SubmitBulk(transfer); }
    void Cancel(UsbBulkTransfer& transfer) override { m_inner->Cancel(transfer); }

private:
    std::shared_ptr<UsbDeviceHandle> m_inner;
    std::uint8_t m_hidden;
    std::uint8_t m_failedRequest;
};
} // namespace

USBIO_STATUS EndpointHidingBackend::Open(const UsbDeviceInfo& device, std::shared_ptr<UsbDeviceHandle>& handle)
{
    const USBIO_STATUS status = m_inner->Open(device, handle);
    // Only a successful open of the matching product id gets the wrapper; other devices and
    // failures pass through unchanged.
    if (status == 0 && device.productId() == m_productId)
        handle = std::make_shared<HidingHandle>(handle, m_endpoint, m_failedRequest);
    return status;
}

QString drawnPane(CMainFrame* frame, int id)
{
    // Flushes first, so the text and bar include word-display updates still pending.
    frame->FlushWordDisplay();
    return frame->panes().text(id);
}

CSpiWordBar* drawnWordBar(CMainFrame* frame)
{
    frame->FlushWordDisplay();
    return frame->wordBar();
}

void oweReply(CTamborApp& app, std::uint32_t length, bool hostWord)
{
    // The two statics serve only as distinct addresses, so the tag tells host words from device
    // words.
    static const char deviceWords = 0, hostWords = 0;
    OwedWords& owed = app.Writer().Owed();
    OwedWords::Turn turn(owed, {length, hostWord, hostWord ? &hostWords : &deviceWords});
    turn.Writing();
    turn.End(true);
}
