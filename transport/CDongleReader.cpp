#include "CDongleReader.h"

#include "DongleDiscovery.h"
#include "NoticeHandOff.h"
#include "UserNotifier.h"

#include <QByteArray>
#include <cstdio>

namespace {
std::atomic<std::uint32_t> g_lastConnection{0};
}

void CSpiReader::ProcessData(CUsbIoBuffer* buffer)
{
    const USBIO_STATUS status = buffer->Status;
    if (status != UsbStatus::Success) {
        // Our own shutdown cancels the reads still pending: nothing to report.
        if (status == UsbStatus::Cancelled && m_owner.ShutdownRequested())
            return;
        char text[256];
        CUsbIo::GetErrorText(text, sizeof text, status);
        std::fprintf(stderr, "ProcessData: %s\n", text);
        return;
    }
    m_owner.PostData(buffer->Buffer(), int(buffer->BytesTransferred), buffer->Stamp, buffer->Transfer().arrived);
}

void CSpiReader::OnThreadExit()
{
    if (m_endedByErrors && !m_owner.ShutdownRequested())
        Q_EMIT m_owner.readerStoppedByErrors(m_owner.m_readingFor.load());
}

CDongleReader::CDongleReader() : m_reader(*this)
{
    m_device.endpointAddress = 0x81;
    m_device.maximumTransferSize = 4096;
}

CDongleReader::~CDongleReader()
{
    StopReader();
    CUsbIo::DestroyDeviceList(m_device.deviceList);
    m_device.deviceList = nullptr;
}

void CDongleReader::SetProductId(std::uint16_t productId)
{
    m_device.productId = productId;
}

std::uint16_t CDongleReader::ProductId() const
{
    return m_device.productId;
}

bool CDongleReader::FindDongle(bool wide)
{
    QString instanceId;
    if (!FindDongleDevice(m_device, wide, QString(), &instanceId))
        return false;
    {
        std::lock_guard lock(m_stateLock);
        m_deviceId = DeviceName::StoredId(instanceId);
    }
    if (!wide)
        userNotifier().timedNotice(QStringLiteral("The SPI dongle was connected"), UserNotifier::defaultCaption(), 1500);
    return true;
}

bool CDongleReader::StartReader()
{
    if (m_device.deviceIndex < 0 || !m_device.deviceList)
        return false;
    const char* guid = DeviceName::InterfaceClassGuid;
    if (m_usbDevice.Open(m_device.deviceIndex, m_device.deviceList, guid, true) != UsbStatus::Success)
        return false;
    const USBIO_STATUS configured = m_usbDevice.SetConfiguration(MakeConfiguration(m_device));
    if (configured != UsbStatus::Success && configured != UsbStatus::AlreadyConfigured) {
        m_usbDevice.Close();
        return false;
    }
    auto undo = [this] {
        m_reader.FreeBuffers();
        m_reader.Close();
        m_usbDevice.Unconfigure();
        m_usbDevice.Close();
    };
    if (m_reader.Bind(m_device.deviceIndex, m_device.endpointAddress, m_device.deviceList, guid, true) !=
        UsbStatus::Success) {
        undo();
        return false;
    }
    if (!m_reader.AllocateBuffers(m_device.transferSize, 5)) {
        undo();
        return false;
    }
    m_stopping = false;
    m_routed = m_arrived.load();
    // Numbers travel in 24 bits of a reply's wParam; 0 means none.
    std::uint32_t connection = ++g_lastConnection & 0xFFFFFF;
    if (connection == 0)
        connection = ++g_lastConnection & 0xFFFFFF;
    m_connection = connection;
    m_readingFor = connection;
    if (!m_reader.StartThread(3)) {
        userNotifier().message(QStringLiteral("Unable to start worker thread.\n"));
        m_connection = 0;
        undo();
        return false;
    }
    return true;
}

void CDongleReader::StopReader()
{
    m_stopping = true;
    // Replies of this connection still queued for the frame are now stale.
    m_connection = 0;
    m_reader.ShutdownThread();
    // Replies completed and not routed are never routed now.
    m_routed = m_arrived.load();
    NoticeHandOff::instance().ReaderStopped();
    m_reader.FreeBuffers();
    m_reader.Close();
    m_usbDevice.Unconfigure();
    m_usbDevice.Close();
}

bool CDongleReader::IsRunning() const
{
    return m_reader.ThreadRunning();
}

QString CDongleReader::DeviceId() const
{
    std::lock_guard lock(m_stateLock);
    return m_deviceId;
}

void CDongleReader::ClearDeviceId()
{
    std::lock_guard lock(m_stateLock);
    m_deviceId.clear();
}

void CDongleReader::SetMainWindow(QObject* mainWindow)
{
    std::lock_guard lock(m_stateLock);
    m_mainWindow = mainWindow;
}

QObject* CDongleReader::MainWindow() const
{
    std::lock_guard lock(m_stateLock);
    return m_mainWindow.data();
}

void CSpiReader::TransferEnded(CUsbIoBuffer* buffer, USBIO_STATUS status)
{
    // A completed read is handed over by ProcessData; a word-sent notice may wait for it.
    if (status == UsbStatus::Success) {
        // Noted as the data arrives, not when the reader thread gets round to it: a reply
        // cannot answer a word written after this.
        buffer->Stamp = m_owner.WrittenMark();
        if (buffer->Transfer().arrived == std::chrono::steady_clock::time_point{})
            buffer->Transfer().arrived = std::chrono::steady_clock::now();
        m_owner.Arrived();
        NoticeHandOff::instance().ReplyComing();
    }
}

void CDongleReader::SetWrittenWords(const OwedWords* words)
{
    m_writtenWords.store(words);
}

std::uint64_t CDongleReader::WrittenMark() const
{
    const OwedWords* words = m_writtenWords.load();
    return words ? words->LastWritten() : 0;
}

void CDongleReader::Arrived()
{
    m_arrived.fetch_add(1, std::memory_order_acq_rel);
}

void CDongleReader::Routed(std::chrono::steady_clock::time_point at)
{
    m_lastRouted.store(at.time_since_epoch().count(), std::memory_order_release);
    m_routed.fetch_add(1, std::memory_order_acq_rel);
}

std::chrono::steady_clock::time_point CDongleReader::CaughtUp() const
{
    if (!IsRunning())
        return std::chrono::steady_clock::now();
    // The backend first: a reply it hands over meanwhile is counted as arrived by the time the
    // counts are looked at. While replies wait to be routed, the oldest of them arrived no
    // earlier than the last one routed.
    auto upTo = m_reader.CompletedUpTo();
    const std::uint64_t arrived = m_arrived.load(std::memory_order_acquire);
    if (m_routed.load(std::memory_order_acquire) != arrived) {
        const std::chrono::steady_clock::time_point lastRouted{
            std::chrono::steady_clock::duration(m_lastRouted.load(std::memory_order_acquire))};
        upTo = std::min(upTo, lastRouted);
    }
    return upTo;
}

void CDongleReader::SetReplyRouter(ReplyRouter router)
{
    m_router = std::move(router);
}

std::uint32_t CDongleReader::Route(const std::uint8_t* bytes, int count, std::uint64_t mark) const
{
    return m_router && bytes && count > 0 ? m_router(bytes, count, mark) : 0;
}

void CDongleReader::PostData(const std::uint8_t* data, int count, std::uint64_t mark,
                             std::chrono::steady_clock::time_point arrived)
{
    QObject* target = MainWindow();
    // Whose reply it is, decided here rather than by the frame: a sender waiting for the wire
    // (the interface thread among them) goes on as soon as the reply is in.
    const std::uint32_t tag = Route(data, count, mark);
    Routed(arrived);
    // Copied and posted: the reader never waits for the interface thread, and the buffer is
    // read into again at once.
    // A word-sent notice still waiting goes first (see NoticeHandOff).
    // Numbered with the connection it was read on, not the one current now: a stop clears
    // that while the reply is on its way, and a reply numbered 0 would pass for one of no
    // connection and be read with whatever layout the frame has then.
    const WPARAM wParam = MakeDataWParam(count, m_readingFor.load(), tag);
    NoticeHandOff::instance().PostReply([&] {
        if (target)
            PostMessageData(target, WM_SPI_DATA, wParam, data, std::size_t(count));
    });
}
