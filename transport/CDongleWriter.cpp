#include "CDongleWriter.h"

#include "DongleDiscovery.h"
#include "NoticeHandOff.h"
#include "WindowMessage.h"
#include "WireWait.h"

#include <QObject>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {
enum Generation { ByFirmware = 0, Packet8 = 8, Packet16 = 16 };

// Whose turn a word takes: the frame that claimed it (or the frame whose fetch it is), or the
// whole sender when it is a burst that checks its own replies; the host's own words are one
// burst (the generic views show every reply, whoever sent it), and words nobody claimed another
// (nobody paints their replies, so they may share a turn).
char kHostWords = 0;
char kUnclaimedWords = 0;

OwedWords::Owner OwnerOf(const SendOptions& options)
{
    const WireLedger::Claim& claim = options.claim;
    if (claim) {
        if (claim.turn.shared)
            return {claim.sender, 0};
        return {claim.sender, claim.turn.joins != 0 ? claim.turn.joins : claim.key};
    }
    return options.hostWord ? &kHostWords : &kUnclaimedWords;
}

// The word as the turnstile sees it: its owner, its bound, and whether it is a read that holds
// the wire for its fetch or that fetch (the turnstile keeps the rules of the two).
OwedWords::Word WordOf(const BuiltPacket& packet, const SendOptions& options)
{
    const WireLedger::Claim& claim = options.claim;
    OwedWords::Word word{packet.noticeLength, options.hostWord, OwnerOf(options),
                         claim ? claim.bound : WireLedger::kDefaultBound};
    if (claim && claim.turn.joins != 0)
        word.link = OwedWords::Link::Fetch;
    else if (claim && claim.turn.holdForNext)
        word.link = OwedWords::Link::HoldsForNext;
    return word;
}

// How long the last word (the exit frame) may take to go out: the program ends within a second
// whatever the dongle does.
constexpr int kLastWordWaitMs = 400;

bool OnThreadOf(const QObject* target)
{
    return target && target->thread() == QThread::currentThread();
}
} // namespace

CDongleWriter::CDongleWriter()
{
    m_device.endpointAddress = 0x02;
    m_device.maximumTransferSize = 8;
    m_owedWords.SetProbe([this] { return WriteProbe(); });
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

bool CDongleWriter::Build(int generation, const BitVector& bits, const SendOptions& options, BuiltPacket& packet,
                          QObject*& target)
{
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
    return true;
}

bool CDongleWriter::Send(int generation, const BitVector& bits, const SendOptions& options)
{
    BuiltPacket packet;
    QObject* target = nullptr;
    if (!Build(generation, bits, options, packet, target))
        return false;
    const bool onInterface = OnThreadOf(target);
    if (!packet.notify) {
        // No SPI word, so no turn; but behind what the interface thread queued before it.
        if (onInterface && m_queued.load() != 0)
            return EnqueuePacket(packet);
        return WriteWithoutTurn(packet.bytes.data(), packet.size, [this] { return RoomWaitEnded(); });
    }
    // One sender's words on the wire at a time: a turn is granted once no other owner is owed a
    // reply. Numbered in the turn, so that the numbers run in the order the words reach the
    // dongle, and bound to the sender before the write, so that the reply (which may be handled
    // before the write returns) finds its sender known.
    const OwedWords::Word word = WordOf(packet, options);
    if (!onInterface)
        return SendFromWorker(word, options.claim, packet, bits, target);
    if (WireWait::InOrderRun() && !m_interfaceWaiting)
        return SendInOrder(word, options.claim, packet, bits, target);
    const bool fetch = word.link == OwedWords::Link::Fetch;
    // Asked before the turn: a read that was queued has set its hold by the time it left.
    const bool wordsQueued = m_queued.load() != 0;
    if (!wordsQueued || fetch) {
        OwedWords::Turn turn(m_owedWords, word, OwedWords::Now{});
        if (turn.Granted())
            return WriteInTurn(turn, options.claim, packet, bits, target);
        if (fetch && !wordsQueued) {
            // Its read is not on its way: it failed, or its hold lapsed. A fetch never goes alone.
            m_lastStatus = UsbStatus::Cancelled;
            return false;
        }
    }
    // The wire is another sender's: the word waits in its place in the line, not on this thread;
    // a fetch waits right behind its read, with no place of its own.
    Queued item{packet, std::nullopt, word, options.claim, bits, target};
    if (!fetch)
        item.ticket = m_owedWords.Reserve();
    WireLedger::Instance().Queue(options.claim);
    return Enqueue(std::move(item));
}

bool CDongleWriter::WriteInTurn(OwedWords::Turn& turn, const WireLedger::Claim& claim, const BuiltPacket& packet,
                                const BitVector& bits, QObject* target)
{
    // On the window's thread the notice is told at once, before the write: the word is shown
    // as sent before its reply. From any other thread it waits for the word's reply or the end
    // of its write, whichever comes first, so the interface thread is woken once for notice and
    // reply; it is held only once the word's turn has come, so that it goes after the replies of
    // the words ahead of it.
    const bool handedOver = target && !OnThreadOf(target);
    if (handedOver)
        NoticeHandOff::instance().Hold(target, packet.noticeLength, bits.data(), packet.noticeLength);
    else if (target)
        SendMessageData(target, WM_SPI_WORD_SENT, packet.noticeLength, bits.data(), packet.noticeLength);
    const std::uint64_t number = turn.Number();
    WireLedger::Instance().Bind(claim, number);
    bool written;
    {
        std::lock_guard writeLock(m_writeLock);
        turn.Writing();
        // The tap hears of the word before its write, since its reply may come before the write
        // returns, and of the write's end right after, before the next word. Its lock is not
        // held across the write, which may take long: a tap changed meanwhile hears no end.
        const WordTap* tapped = nullptr;
        if (m_tapping.load(std::memory_order_relaxed)) {
            std::lock_guard tapLock(m_tapLock);
            if (m_wordTap && m_wordTap->WantsWords()) {
                m_wordTap->WordSent(number, bits.data(), std::min<std::size_t>(packet.noticeLength, bits.size()));
                tapped = m_wordTap.get();
            }
        }
        written = WriteLocked(packet.bytes.data(), packet.size);
        if (tapped) {
            std::lock_guard tapLock(m_tapLock);
            if (m_wordTap.get() == tapped)
                m_wordTap->WordWritten(number, written);
        }
    }
    turn.End(written);
    if (!written)
        WireLedger::Instance().Unbind(number);
    if (handedOver)
        NoticeHandOff::instance().WriteEnded();
    return written;
}

bool CDongleWriter::SendFromWorker(const OwedWords::Word& word, const WireLedger::Claim& claim,
                                   const BuiltPacket& packet, const BitVector& bits, QObject* target)
{
    // A stopped worker writes nothing more, and its wait for the wire ends with its stop.
    OwedWords::Turn turn(m_owedWords, word, WireWait::OnWorker() ? OwedWords::Cancelled(&WireWait::Stopped) : nullptr);
    if (!turn.Granted() || WireWait::Stopped()) {
        m_lastStatus = UsbStatus::Cancelled;
        return false;
    }
    return WriteInTurn(turn, claim, packet, bits, target);
}

bool CDongleWriter::SendInOrder(const OwedWords::Word& word, const WireLedger::Claim& claim,
                                const BuiltPacket& packet, const BitVector& bits, QObject* target)
{
    // A run stopped because the program closes writes nothing more: the exit frame is the last
    // word on the wire.
    if (WireWait::Stopped()) {
        m_lastStatus = UsbStatus::Cancelled;
        return false;
    }
    // Words of the interface thread sent meanwhile (a timer's) wait in the transport, behind
    // this one: a second wait here would stand in front of this one's turn.
    m_interfaceWaiting = true;
    struct Waiting
    {
        bool& flag;
        ~Waiting() { flag = false; }
    } waiting{m_interfaceWaiting};
    // Every wait here runs the event loop (without user input), and ends when the run is stopped.
    const auto pumpUntilStopped = [this] {
        if (m_interfaceWait)
            m_interfaceWait();
        return WireWait::Stopped();
    };
    const auto cancelled = [this] {
        m_lastStatus = UsbStatus::Cancelled;
        return false;
    };
    {
        // What the interface thread queued before goes first.
        std::unique_lock lock(m_queueLock);
        while (m_queued.load() != 0) {
            lock.unlock();
            if (pumpUntilStopped())
                return cancelled();
            lock.lock();
            m_queueChanged.wait_for(lock, OwedWords::kCancelLook, [this] { return m_queued.load() == 0; });
        }
    }
    // A burst never has more words owed than the dongle has room for replies (kMaxOwed), so its
    // write never waits for the dongle: the wait for its replies is this turn's, with the event
    // loop running.
    OwedWords::Turn turn(m_owedWords, word, pumpUntilStopped);
    if (!turn.Granted())
        return cancelled();
    m_interfaceWaiting = false;
    return WriteInTurn(turn, claim, packet, bits, target);
}

// ---- The interface thread's words that wait --------------------------------------------------

bool CDongleWriter::Enqueue(Queued item)
{
    std::lock_guard lock(m_queueLock);
    if (m_closing) {
        if (item.ticket)
            m_owedWords.Abandon(*item.ticket);
        m_lastStatus = UsbStatus::DeviceNotOpen;
        return false;
    }
    if (!m_queueWriter.joinable()) {
        m_queueStop = false;
        m_queueWriter = std::thread([this] { WriteQueued(); });
    }
    ++m_queued;
    if (const WireLedger::Key joins = item.claim.turn.joins) {
        // Right behind the frame whose turn it completes; first, when that one is already being
        // written.
        const auto partner = std::find_if(m_queue.rbegin(), m_queue.rend(),
                                          [joins](const Queued& q) { return q.claim.key == joins; });
        m_queue.insert(partner == m_queue.rend() ? m_queue.begin() : partner.base(), std::move(item));
    } else {
        m_queue.push_back(std::move(item));
    }
    m_queueChanged.notify_all();
    return true;
}

bool CDongleWriter::EnqueuePacket(const BuiltPacket& packet)
{
    Queued item;
    item.packet = packet;
    return Enqueue(std::move(item));
}

bool CDongleWriter::EnqueuePacket(const std::uint8_t* bytes, int count)
{
    BuiltPacket packet;
    std::memcpy(packet.bytes.data(), bytes, std::size_t(count));
    packet.size = count;
    return EnqueuePacket(packet);
}

void CDongleWriter::WriteQueued()
{
    const OwedWords::Cancelled stopped = [this] { return m_queueStop.load(); };
    for (;;) {
        Queued item;
        {
            std::unique_lock lock(m_queueLock);
            m_queueChanged.wait(lock, [this] { return m_queueStop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        bool lost = false, failed = false;
        if (!item.packet.notify) {
            if (m_queueStop)
                lost = true;
            else if (!WriteWithoutTurn(item.packet.bytes.data(), item.packet.size, stopped))
                (m_queueStop ? lost : failed) = true; // stopped while it waited for room, or its write failed
        } else {
            // Its own place, or (a fetch) its read's hold, taken at once or not at all: this
            // thread never waits for a place that only it could serve.
            std::optional<OwedWords::Turn> turn;
            if (item.ticket)
                turn.emplace(m_owedWords, item.word, *item.ticket, stopped);
            else
                turn.emplace(m_owedWords, item.word, stopped);
            if (!turn->Granted() || m_queueStop)
                lost = true;
            else
                failed = !WriteInTurn(*turn, item.claim, item.packet, item.bits, item.target.data());
        }
        if (lost || failed) {
            if (m_queuedWordLost)
                m_queuedWordLost(item.claim, failed);
            else
                WireLedger::Instance().Failed(item.claim);
        }
        {
            std::lock_guard lock(m_queueLock);
            --m_queued;
        }
        m_queueChanged.notify_all();
    }
}

void CDongleWriter::DropQueuedWords()
{
    {
        std::lock_guard lock(m_queueLock);
        m_queueStop = true;
    }
    m_queueChanged.notify_all();
    if (m_queueWriter.joinable() && m_queueWriter.get_id() != std::this_thread::get_id())
        m_queueWriter.join();
    std::lock_guard lock(m_queueLock);
    m_queueStop = false;
}

bool CDongleWriter::SendLastWord(const BitVector& bits, const SendOptions& options)
{
    // From here on nothing but this word goes out: later writes are refused, a write in flight
    // is cancelled (it is looked at in short slices, and so is every wait for the wire), the
    // words that wait are dropped and the replies owed are forgotten. Then this word is written
    // directly, not through the line, with a short bound of its own.
    m_sealed = true;
    CancelInFlight();
    DropQueuedWords();
    m_owedWords.Clear();
    BuiltPacket packet;
    QObject* target = nullptr;
    if (!Build(ByFirmware, bits, options, packet, target))
        return false;
    if (packet.notify && OnThreadOf(target))
        SendMessageData(target, WM_SPI_WORD_SENT, packet.noticeLength, bits.data(), packet.noticeLength);
    std::lock_guard writeLock(m_writeLock);
    return WriteLocked(packet.bytes.data(), packet.size, true);
}

void CDongleWriter::SetWordTap(std::shared_ptr<WordTap> tap)
{
    std::lock_guard lock(m_tapLock);
    m_wordTap = std::move(tap);
    m_tapping = bool(m_wordTap);
}

void CDongleWriter::SetQueuedWordLost(QueuedWordLost handler)
{
    std::lock_guard lock(m_queueLock);
    m_queuedWordLost = std::move(handler);
}

void CDongleWriter::SetInterfaceWait(std::function<void()> pump)
{
    m_interfaceWait = std::move(pump);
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
    if (m_queued.load() != 0 && count <= int(BuiltPacket{}.bytes.size()) && OnThreadOf(MainWindowOf())) {
        // Behind the interface thread's words that wait for the wire.
        return EnqueuePacket(bytes, count);
    }
    return WriteWithoutTurn(bytes, count, [this] { return RoomWaitEnded(); });
}

bool CDongleWriter::RoomWaitEnded() const
{
    return (WireWait::OnWorker() && WireWait::Stopped()) || m_sealed.load() || m_closing.load();
}

bool CDongleWriter::WriteWithoutTurn(const std::uint8_t* bytes, int count, const OwedWords::Cancelled& cancelled)
{
    std::optional<OwedWords::Reply> kind;
    std::uint8_t code = 0;
    if (DonglePackets::IsPoll(bytes, count)) {
        kind = OwedWords::Reply::Status;
        code = bytes[1];
    } else if (DonglePackets::IsVersionRequest(bytes, count)) {
        kind = OwedWords::Reply::Version;
    } else if (DonglePackets::IsEchoed(bytes, count)) {
        kind = OwedWords::Reply::Echo;
    }
    if (!kind) {
        std::lock_guard writeLock(m_writeLock);
        return WriteLocked(bytes, count);
    }
    const bool onInterface = OnThreadOf(MainWindowOf());
    for (bool waited = false;; waited = true) {
        {
            // Taken under the write lock, so that the places are in the order of the wire.
            std::lock_guard writeLock(m_writeLock);
            if (m_owedWords.TakePlace(*kind, waited, code))
                return WriteLocked(bytes, count, false, false, kind);
        }
        if (onInterface) {
            // The interface thread never waits for room: the writer thread does.
            return EnqueuePacket(bytes, count);
        }
        if (!m_owedWords.WaitForRoom(cancelled)) {
            m_lastStatus = UsbStatus::Cancelled;
            return false;
        }
    }
}

bool CDongleWriter::WriteProbe()
{
    // The version request: every firmware answers it, its answer is told apart from any other
    // reply, and it changes nothing (it carries the outputs as they are). A firmware that has
    // not told its version answers it with an echo a word could also give: no probe then.
    if (m_firmwareMajor.load() == 0)
        return false;
    BuiltPacket packet;
    QObject* target = nullptr;
    if (!Build(Packet8, BitVector(16, 0), SendOptions::VersionRequest(), packet, target))
        return false;
    std::lock_guard writeLock(m_writeLock);
    return WriteLocked(packet.bytes.data(), packet.size, false, true);
}

bool CDongleWriter::WriteLocked(const std::uint8_t* bytes, int count, bool last, bool probe,
                                std::optional<OwedWords::Reply> placed)
{
    CUsbIoBuffer buffer(static_cast<std::uint32_t>(count));
    std::memcpy(buffer.Buffer(), bytes, std::size_t(count));
    buffer.NumberOfBytesToTransfer = std::uint32_t(count);

    bool started;
    {
        // Started under this lock so that CloseWriter either sees the transfer or stops it
        // from starting.
        std::lock_guard lock(m_inFlightLock);
        if (m_closing || (m_sealed && !last) || m_pipe.Endpoint() == 0) {
            m_lastStatus = UsbStatus::DeviceNotOpen;
            if (placed)
                m_owedWords.PlaceNotUsed(*placed);
            return false;
        }
        // The probe's answer takes a place in the dongle (OwedWords rule 5), from before its
        // write: the answer may come before the write returns. It is one of the margin's.
        if (probe)
            m_owedWords.ProbeWritten();
        started = m_pipe.Write(&buffer);
        m_inFlight = &buffer;
    }
    USBIO_STATUS status = buffer.Status;
    if (started) {
        // A worker's write also ends with the worker's stop, and every write with the end of the
        // program (a dongle that holds its words back must not hold up closing): both are looked
        // at in short slices of the same total wait.
        const bool stoppable = WireWait::OnWorker();
        const int limitMs = last ? std::min(kLastWordWaitMs, m_waitSteps * m_waitStepMs) : m_waitSteps * m_waitStepMs;
        const int slice = std::min({m_waitStepMs, int(OwedWords::kCancelLook.count()), limitMs});
        const long long slices = std::max<long long>(1, limitMs / slice);
        bool stopped = false;
        for (long long timeouts = 0;;) {
            status = m_pipe.WaitForCompletion(&buffer, slice);
            if (status != UsbStatus::Timeout || ++timeouts >= slices)
                break;
            if ((stoppable && WireWait::Stopped()) || (!last && m_sealed.load())) {
                stopped = true;
                break;
            }
        }
        if (status == UsbStatus::Timeout) {
            // Given up: the transfer must have ended before its buffer goes away.
            m_pipe.CancelTransfer(&buffer);
            m_pipe.WaitForCompletion(&buffer, -1);
            status = stopped ? UsbStatus::Cancelled : UsbStatus::Timeout;
        }
    }
    {
        std::lock_guard lock(m_inFlightLock);
        m_inFlight = nullptr;
    }
    m_lastStatus = status;
    if (status != UsbStatus::Success) {
        if (probe)
            m_owedWords.ProbeNotWritten();
        else if (placed)
            m_owedWords.PlaceNotUsed(*placed);
    }
    return status == UsbStatus::Success;
}

void CDongleWriter::CancelInFlight()
{
    std::lock_guard lock(m_inFlightLock);
    if (m_inFlight)
        m_pipe.CancelTransfer(m_inFlight);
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
    m_sealed = false;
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

QObject* CDongleWriter::MainWindowOf() const
{
    std::lock_guard lock(m_lock);
    return m_mainWindow.data();
}

void CDongleWriter::CloseWriter()
{
    m_closing = true;
    CancelInFlight();
    // What waits for the wire is dropped: its senders hear that no reply will come.
    DropQueuedWords();
    {
        std::lock_guard writeLock(m_writeLock);
        m_pipe.ShutdownThread();
        m_pipe.Close();
        m_usbDevice.Unconfigure();
        m_usbDevice.Close();
    }
    // No reply of the words on their way will come: senders waiting for the wire go on (and
    // fail, the pipe being closed).
    m_owedWords.Clear();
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
