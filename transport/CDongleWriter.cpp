#include "CDongleWriter.h"

#include "DongleDiscovery.h"
#include "NoticeHandOff.h"
#include "WindowMessage.h"

#include <QObject>
#include <QThread>

#include <cstring>

namespace {
enum Generation { ByFirmware = 0, Packet8 = 8, Packet16 = 16 };

// Whose turn a word takes: the sender that claimed it; the host's own words are one sender, and
// words nobody claimed another (nobody paints their replies, so they may share a turn).
char kHostWords = 0;
char kUnclaimedWords = 0;

ReplyLengthQueue::Owner OwnerOf(const SendOptions& options)
{
    if (options.claim)
        return options.claim.sender;
    return options.hostWord ? &kHostWords : &kUnclaimedWords;
}
} // namespace

CDongleWriter::CDongleWriter()
{
    m_device.endpointAddress = 0x02;
    m_device.maximumTransferSize = 8;
}

CDongleWriter::~CDongleWriter()
{
    CloseWriter();
    CUsbIo::DestroyDeviceList(m_device.deviceList);
    m_device.deviceList = nullptr;
}

// ---- State ---------------------------------------------------------------------------------

SpiSettings CDongleWriter::Settings() const
{
    std::lock_guard lock(m_lock);
    return m_settings;
}

void CDongleWriter::SetSettings(const SpiSettings& settings)
{
    std::lock_guard lock(m_lock);
    m_settings = settings;
}

void CDongleWriter::SetWordLength(std::uint32_t length)
{
    std::lock_guard lock(m_lock);
    m_settings.wordLength = length;
}

void CDongleWriter::SetSpiType(std::uint32_t spiType)
{
    std::lock_guard lock(m_lock);
    m_settings.spiType = spiType;
}

std::uint8_t CDongleWriter::Outputs() const
{
    std::lock_guard lock(m_lock);
    return m_outputs;
}

void CDongleWriter::SetOutputs(std::uint8_t outputs)
{
    std::lock_guard lock(m_lock);
    m_outputs = outputs;
}

void CDongleWriter::ChangeOutputs(std::uint8_t setMask, std::uint8_t clearMask)
{
    std::lock_guard lock(m_lock);
    m_outputs = std::uint8_t((m_outputs & ~clearMask) | setMask);
}

std::uint8_t CDongleWriter::Output8() const
{
    std::lock_guard lock(m_lock);
    return m_output8;
}

void CDongleWriter::SetOutput8(std::uint8_t output8)
{
    std::lock_guard lock(m_lock);
    m_output8 = output8 & 1;
}

std::uint8_t CDongleWriter::StartPulseWidth() const
{
    std::lock_guard lock(m_lock);
    return m_startPulseWidth;
}

void CDongleWriter::SetStartPulseWidth(std::uint8_t width)
{
    std::lock_guard lock(m_lock);
    m_startPulseWidth = width;
}

std::uint8_t CDongleWriter::FirmwareMajor() const
{
    return m_firmwareMajor.load();
}

void CDongleWriter::SetFirmwareMajor(std::uint8_t major)
{
    m_firmwareMajor = major;
}

std::uint8_t CDongleWriter::SpiPort() const
{
    std::lock_guard lock(m_lock);
    return m_spiPort;
}

void CDongleWriter::SetSpiPort(std::uint8_t port)
{
    std::lock_guard lock(m_lock);
    m_spiPort = port;
}

std::uint8_t CDongleWriter::RefClock() const
{
    std::lock_guard lock(m_lock);
    return m_refClock;
}

void CDongleWriter::SetRefClock(std::uint8_t code)
{
    std::lock_guard lock(m_lock);
    m_refClock = code;
}

void CDongleWriter::SetMainWindow(QObject* mainWindow)
{
    std::lock_guard lock(m_lock);
    m_mainWindow = mainWindow;
}

USBIO_STATUS CDongleWriter::LastStatus() const
{
    return m_lastStatus.load();
}

void CDongleWriter::SetWriteWait(int stepMs, int steps)
{
    std::lock_guard lock(m_writeLock);
    m_waitStepMs = stepMs > 0 ? stepMs : 1;
    m_waitSteps = steps > 0 ? steps : 1;
}

// ---- Sending -------------------------------------------------------------------------------

bool CDongleWriter::SendWord(const BitVector& bits, const SendOptions& options)
{
    return Send(ByFirmware, bits, options);
}

bool CDongleWriter::BuildWordPacket8(const BitVector& bits, const SendOptions& options)
{
    return Send(Packet8, bits, options);
}

bool CDongleWriter::BuildWordPacket16(const BitVector& bits, const SendOptions& options)
{
    return Send(Packet16, bits, options);
}

bool CDongleWriter::Send(int generation, const BitVector& bits, const SendOptions& options)
{
    BuiltPacket packet;
    QObject* target = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (options.storeWordLength)
            m_settings.wordLength = *options.storeWordLength;
        const PacketInputs in = PacketInputs::Make(m_settings, m_output8, m_outputs, m_startPulseWidth, m_spiPort,
                                                   DataWord(), options);
        if (generation == ByFirmware) {
            const std::uint8_t major = m_firmwareMajor.load();
            if (in.settings.wordLength == 9)
                generation = Packet8;
            else if (major == 0) {
                m_lastStatus = UsbStatus::DeviceNotOpen;
                return false; // version unknown: no packet
            } else
                generation = major < 5 ? Packet8 : Packet16;
        }
        packet = generation == Packet8 ? DonglePackets::BuildWordPacket8(in, bits)
                                       : DonglePackets::BuildWordPacket16(in, bits);
        if (packet.wordLengthAfter)
            m_settings.wordLength = *packet.wordLengthAfter;
        target = m_mainWindow.data();
    }
    if (!packet.ok()) {
        m_lastStatus = UsbStatus::InvalidParameter;
        return false;
    }
    if (!packet.notify) {
        std::lock_guard writeLock(m_writeLock);
        return WriteLocked(packet.bytes.data(), packet.size);
    }
    // Told before the write, outside the lock: on the interface thread the handler may send a
    // word itself, which then goes first. From a worker the notice waits for the word's reply or
    // the end of its write, whichever comes first, so the interface thread is woken once for
    // notice and reply; it is held only once the word's turn has come, so that it goes after
    // the replies of the words ahead of it.
    const bool handedOver = target && target->thread() != QThread::currentThread();
    if (!handedOver && target)
        SendMessageData(target, WM_SPI_WORD_SENT, packet.noticeLength, bits.data(), packet.noticeLength);
    bool written = false;
    {
        // One sender's words on the wire at a time: the turn waits until no other sender is owed
        // a reply. Numbered in the turn, so that the numbers run in the order the words reach
        // the dongle, and bound to the sender before the write, so that the reply (which may be
        // handled before the write returns) finds its sender known.
        const ReplyLengthQueue::Word word{packet.noticeLength, options.hostWord, OwnerOf(options),
                                          options.claim ? options.claim.bound : WireLedger::kDefaultBound};
        ReplyLengthQueue::Turn turn(m_owedReplies, word);
        const std::uint64_t number = turn.Number();
        WireLedger::Instance().Bind(options.claim, number);
        if (handedOver)
            NoticeHandOff::instance().Hold(target, packet.noticeLength, bits.data(), packet.noticeLength);
        {
            std::lock_guard writeLock(m_writeLock);
            m_owedReplies.Writing(number);
            written = WriteLocked(packet.bytes.data(), packet.size);
        }
        turn.End(written);
        if (!written)
            WireLedger::Instance().Unbind(number);
    }
    if (handedOver)
        NoticeHandOff::instance().WriteEnded();
    return written;
}

bool CDongleWriter::SendCommand(std::uint8_t kind, std::uint32_t value)
{
    const auto packet = DonglePackets::BuildCommandPacket(kind, value);
    return WritePacket(packet.data(), int(packet.size()));
}

bool CDongleWriter::SendReferenceClock(std::uint8_t code)
{
    SetRefClock(code);
    const auto packet = DonglePackets::BuildReferenceClockPacket(code);
    return WritePacket(packet.data(), int(packet.size()));
}

bool CDongleWriter::WritePacket(const std::uint8_t* bytes, int count)
{
    if (!bytes || count < 1 || count > 255) {
        m_lastStatus = UsbStatus::InvalidParameter;
        return false;
    }
    std::lock_guard writeLock(m_writeLock);
    return WriteLocked(bytes, count);
}

bool CDongleWriter::WriteLocked(const std::uint8_t* bytes, int count)
{
    CUsbIoBuffer buffer(static_cast<std::uint32_t>(count));
    std::memcpy(buffer.Buffer(), bytes, std::size_t(count));
    buffer.NumberOfBytesToTransfer = std::uint32_t(count);

    bool started;
    {
        // Started under this lock so that CloseWriter either sees the transfer or stops it
        // from starting.
        std::lock_guard lock(m_inFlightLock);
        if (m_closing || m_pipe.Endpoint() == 0) {
            m_lastStatus = UsbStatus::DeviceNotOpen;
            return false;
        }
        started = m_pipe.Write(&buffer);
        m_inFlight = &buffer;
    }
    USBIO_STATUS status = buffer.Status;
    if (started) {
        int timeouts = 0;
        for (;;) {
            status = m_pipe.WaitForCompletion(&buffer, m_waitStepMs);
            if (status != UsbStatus::Timeout || ++timeouts >= m_waitSteps)
                break;
        }
        if (status == UsbStatus::Timeout) {
            // Given up: the transfer must have ended before its buffer goes away.
            m_pipe.CancelTransfer(&buffer);
            m_pipe.WaitForCompletion(&buffer, -1);
            status = UsbStatus::Timeout;
        }
    }
    {
        std::lock_guard lock(m_inFlightLock);
        m_inFlight = nullptr;
    }
    m_lastStatus = status;
    return status == UsbStatus::Success;
}

// ---- Device --------------------------------------------------------------------------------

void CDongleWriter::SetProductId(std::uint16_t productId)
{
    m_device.productId = productId;
}

std::uint16_t CDongleWriter::ProductId() const
{
    return m_device.productId;
}

bool CDongleWriter::FindDongle(bool wide, const QString& sameDeviceAs)
{
    const QString location = sameDeviceAs.isEmpty() ? QString() : LocationOfDeviceId(sameDeviceAs);
    return FindDongleDevice(m_device, wide, location, nullptr);
}

bool CDongleWriter::OpenWriter()
{
    if (m_device.deviceIndex < 0 || !m_device.deviceList)
        return false;
    const char* guid = DeviceName::InterfaceClassGuid;
    if (!m_usbDevice.IsOpen() &&
        m_usbDevice.Open(m_device.deviceIndex, m_device.deviceList, guid, true) != UsbStatus::Success)
        return false;
    const USBIO_STATUS configured = m_usbDevice.SetConfiguration(MakeConfiguration(m_device));
    if (configured != UsbStatus::Success && configured != UsbStatus::AlreadyConfigured)
        return false;
    std::lock_guard writeLock(m_writeLock);
    const USBIO_STATUS bound =
        m_pipe.Bind(m_device.deviceIndex, m_device.endpointAddress, m_device.deviceList, guid, true);
    if (bound != UsbStatus::Success) {
        // No OUT endpoint (a boot loader): the device object stays open for vendor requests.
        m_pipe.Close();
        m_usbDevice.Unconfigure();
        return false;
    }
    return true;
}

bool CDongleWriter::IsOpen() const
{
    return m_pipe.Endpoint() != 0;
}

bool CDongleWriter::IsDeviceOpen() const
{
    return m_usbDevice.IsOpen();
}

void CDongleWriter::CloseWriter()
{
    m_closing = true;
    {
        std::lock_guard lock(m_inFlightLock);
        if (m_inFlight)
            m_pipe.CancelTransfer(m_inFlight);
    }
    {
        std::lock_guard writeLock(m_writeLock);
        m_pipe.ShutdownThread();
        m_pipe.Close();
        m_usbDevice.Unconfigure();
        m_usbDevice.Close();
    }
    // No reply of the words on their way will come: senders waiting for the wire go on (and
    // fail, the pipe being closed).
    m_owedReplies.Clear();
    m_closing = false;
}

USBIO_STATUS CDongleWriter::VendorOutRequest(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                             const std::uint8_t* data, std::uint16_t length)
{
    USBIO_CLASS_OR_VENDOR_REQUEST header;
    header.Type = 2;
    header.Recipient = 0;
    header.Request = request;
    header.Value = value;
    header.Index = index;
    std::uint32_t bytes = length;
    return m_usbDevice.VendorOutRequest(header, data, bytes);
}
