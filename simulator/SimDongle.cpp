/*
 * Emulates the dongle's firmware and USB endpoints. OUT writes are parsed by size into 8-byte or
 * 16/32-byte frames, words are clocked through the chip model of their port, and replies join a
 * packet queue that Deliver copies into pending IN reads strictly in order. Completions are
 * collected while m_lock is held and run by Fire after it is released, so transfer callbacks may
 * call back in. A reply thread, started on the first delayed word, hands out replies that fall due
 * later; Detach and the destructor stop it. Control requests model flash erase and programming,
 * and the fault setters drop, shorten, hold, stall, delay or fail transfers.
 */
#include "SimDongle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

// Flash starts as 64 KiB of 0xFF, the value erase writes back and programming can only clear bits
// from.
SimDongle::SimDongle(const SimProfile& profile) : m_profile(profile), m_flash(0x10000, 0xFF) {}

SimDongle::~SimDongle()
{
    // A completion must not be what lets go of the dongle: joining its own thread would end
    // the program, which is better than the thread running on in freed memory.
    std::thread replies = StopReplyThread();
    // StopReplyThread sets the stop flag and takes the thread out under the lock; the join happens
    // outside it, since ReplyLoop needs m_lock to see the flag and leave.
    if (replies.joinable())
        replies.join();
}

SimProfile SimDongle::Profile() const
{
    std::lock_guard lock(m_lock);
    return m_profile;
}

std::array<std::uint8_t, 18> SimDongle::Descriptor() const
{
    std::lock_guard lock(m_lock);
    const SimProfile& p = m_profile;
    // Product id and bcdDevice go in low byte first from the profile; the other bytes are the same
    // for every simulated dongle.
    return {18, 1, 0x00, 0x02, 0xFF, 0x00, 0x00, 64,
            0x9B, 0x5E, std::uint8_t(p.productId), std::uint8_t(p.productId >> 8),
            std::uint8_t(p.bcdDevice), std::uint8_t(p.bcdDevice >> 8), 0, 0, 0, 1};
}

// ---- Configuration of the firmware and the chip ---------------------------------------------

void SimDongle::SetChipModel(int port, std::shared_ptr<SimChipModel> model)
{
    std::lock_guard lock(m_lock);
    // port & 1 maps any int to 0 or 1; a null model makes Clock echo that port's words.
    m_chips[port & 1] = std::move(model);
}

void SimDongle::SetCommandResponder(CommandResponder responder)
{
    std::lock_guard lock(m_lock);
    m_responder = std::move(responder);
}

void SimDongle::SetAdc(int channel, std::uint16_t raw)
{
    std::lock_guard lock(m_lock);
    // channel & 15 wraps into the 16 entries: channel 17 sets channel 1.
    m_adc[std::size_t(channel & 15)] = raw;
}

void SimDongle::SetInput(int index, std::uint8_t level)
{
    std::lock_guard lock(m_lock);
    m_inputs[std::size_t(index & 1)] = level;
}

std::vector<std::uint8_t> SimDongle::StatusPacket(std::uint8_t kind, std::uint16_t data)
{
    std::vector<std::uint8_t> packet(16, 0);
    // 16 bytes: 0x80, the kind, then data big-endian in bytes 4-5, so data 0x1234 gives packet[4]
    // = 0x12 and packet[5] = 0x34.
    packet[0] = 0x80;
    packet[1] = kind;
    packet[4] = std::uint8_t(data >> 8);
    packet[5] = std::uint8_t(data);
    return packet;
}

void SimDongle::InjectStatusPacket(std::uint8_t kind, std::uint16_t data)
{
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_lock);
        // Not a word reply, so no delay applies, but it still queues behind replies ahead of it;
        // Deliver may complete a waiting read at once.
        QueueReply(StatusPacket(kind, data));
        Deliver(done);
    }
    Fire(done);
}

// ---- Faults ---------------------------------------------------------------------------------

void SimDongle::DropNextReplies(int count)
{
    std::lock_guard lock(m_lock);
    // Counted down in QueueReply by replies of every kind, word and status alike.
    m_dropReplies = count;
}

void SimDongle::ShortenNextReply(int bytes)
{
    std::lock_guard lock(m_lock);
    // Negative means off; QueueReply applies it to one reply and then resets it to -1.
    m_shortenNext = bytes;
}

void SimDongle::HoldNextWrite()
{
    std::lock_guard lock(m_lock);
    // The held write stays in m_heldWrites until Cancel or Detach ends it.
    m_holdNextWrite = true;
}

void SimDongle::StallNextWrite()
{
    std::lock_guard lock(m_lock);
    // The next OUT write completes with EndpointHalted and its packet is never processed.
    m_stallNextWrite = true;
}

void SimDongle::FailNextReads(int count, USBIO_STATUS status)
{
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_lock);
        m_failStatus = status;
        // Reads already pending fail now; whatever is left of the count fails the next submitted
        // reads.
        FailReads(count, done);
    }
    Fire(done);
}

void SimDongle::SetControlHang(bool hang)
{
    std::lock_guard lock(m_lock);
    // While hanging, each control request is still logged and traced, then answers Timeout.
    m_controlHang = hang;
}

void SimDongle::DelayNextReply(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_lock);
    // One-shot: WordReplyDelay uses it for the next word reply and clears it.
    m_delayNext = delay;
}

void SimDongle::SetReplyLatency(std::chrono::milliseconds latency)
{
    std::lock_guard lock(m_lock);
    m_latency = latency;
}

void SimDongle::SetFaults(const SimFaults& faults, std::function<void()> unplug)
{
    std::lock_guard lock(m_lock);
    m_faults = faults;
    m_unplug = std::move(unplug);
}

// Runs outside m_lock, since the unplug callback detaches this dongle, which takes m_lock and
// stops the reply thread. Moving it out and nulling it means it runs at most once.
void SimDongle::UnplugIfDue()
{
    std::function<void()> unplug;
    {
        std::lock_guard lock(m_lock);
        if (!m_unplugDue)
            return;
        m_unplugDue = false;
        unplug = std::move(m_unplug);
        m_unplug = nullptr;
    }
    if (unplug)
        unplug();
}

// ---- Observation ----------------------------------------------------------------------------

std::vector<SimOutRecord> SimDongle::OutLog() const
{
    std::lock_guard lock(m_lock);
    return {m_outLog.begin(), m_outLog.end()};
}

std::size_t SimDongle::OutCount() const
{
    std::lock_guard lock(m_lock);
    return m_outCount;
}

std::size_t SimDongle::WordsClocked() const
{
    std::lock_guard lock(m_lock);
    // Counts every word clocked, including those whose reply a fault dropped.
    return std::size_t(m_words);
}

std::vector<SimControlRecord> SimDongle::ControlLog() const
{
    std::lock_guard lock(m_lock);
    return {m_controlLog.begin(), m_controlLog.end()};
}

std::vector<std::string> SimDongle::Violations() const
{
    std::lock_guard lock(m_lock);
    return m_violations;
}

std::uint8_t SimDongle::Outputs() const
{
    std::lock_guard lock(m_lock);
    return m_outputs;
}

std::uint8_t SimDongle::Output8() const
{
    std::lock_guard lock(m_lock);
    return m_output8;
}

std::uint8_t SimDongle::StartPulseWidth() const
{
    std::lock_guard lock(m_lock);
    return m_startPulse;
}

int SimDongle::RefClock() const
{
    std::lock_guard lock(m_lock);
    return m_refClock;
}

bool SimDongle::InUpdateMode() const
{
    std::lock_guard lock(m_lock);
    return m_updateMode;
}

int SimDongle::PendingReads() const
{
    std::lock_guard lock(m_lock);
    return int(m_reads.size());
}

int SimDongle::HeldWrites() const
{
    std::lock_guard lock(m_lock);
    return int(m_heldWrites.size());
}

std::size_t SimDongle::WritesThatFoundItFull() const
{
    std::lock_guard lock(m_lock);
    return m_foundFull;
}

bool SimDongle::WaitForOutCount(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_lock);
    // m_changed is notified by SubmitBulk, Cancel, Detach, ControlOut and the reply thread after
    // it fires completions.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_outCount >= count; });
}

bool SimDongle::WaitForPendingReads(int count, int timeoutMs) const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return int(m_reads.size()) >= count; });
}

void SimDongle::SetTracePath(const QString& path)
{
    std::lock_guard lock(m_lock);
    // An empty path only closes the trace; otherwise the file is appended to.
    if (m_trace.is_open())
        m_trace.close();
    if (!path.isEmpty())
        m_trace.open(path.toStdString(), std::ios::out | std::ios::app);
}

std::string SimDongle::Hex(const std::uint8_t* data, std::size_t count)
{
    std::string text;
    char digits[4];
    for (std::size_t i = 0; i < count; ++i) {
        // Two lower-case hex digits per byte with spaces between: 0x80 0x0a gives "80 0a".
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        if (i)
            text += ' ';
        text += digits;
    }
    return text;
}

void SimDongle::Trace(const char* prefix, const std::uint8_t* data, std::size_t count)
{
    // Caller holds m_lock; each line is flushed so a trace survives a crash.
    if (!m_trace.is_open())
        return;
    m_trace << prefix;
    if (count)
        m_trace << ' ' << Hex(data, count);
    m_trace << '\n' << std::flush;
}

void SimDongle::Violation(const std::string& text)
{
    // At most kRecordLimit violations are kept; later ones are discarded.
    if (m_violations.size() < kRecordLimit)
        m_violations.push_back(text);
}

// ---- USB side -------------------------------------------------------------------------------

bool SimDongle::HasEndpoint(std::uint8_t address) const
{
    std::lock_guard lock(m_lock);
    return (address == 0x81 && m_profile.hasInEndpoint) || (address == 0x02 && m_profile.hasOutEndpoint);
}

bool SimDongle::Attached() const
{
    std::lock_guard lock(m_lock);
    return m_attached;
}

void SimDongle::Unfired(ReplyClock::time_point ready)
{
    // With m_lock held. A completion counted down meanwhile leaves the oldest as it was: older
    // than needed, never newer.
    if (m_unfired.load() == 0)
        m_oldestUnfired = ready;
    // m_unfired counts completions that carry an arrival time and have been delivered but not yet
    // fired.
    ++m_unfired;
}

void SimDongle::Fire(std::vector<Completion>& done)
{
    for (const Completion& c : done) {
        // Only successful reads from Deliver carry an arrival time; failed, cancelled and babbled
        // completions have the default and are not counted.
        const bool counted = c.arrived != ReplyClock::time_point{};
        if (counted)
            c.transfer->arrived = c.arrived;
        // arrived is set before the callback so the callback can read it; the count drops only
        // after the callback returns, so CompletedUpTo never passes a reply still being handed
        // over.
        if (c.transfer->done)
            c.transfer->done(c.status, c.length);
        if (counted)
            --m_unfired;
    }
    done.clear();
}

std::chrono::steady_clock::time_point SimDongle::CompletedUpTo() const
{
    std::lock_guard lock(m_lock);
    // Now, unless an unfired completion or a queued packet is older: a packet ready 5 ms ago that
    // no read has taken holds the result 5 ms back.
    auto upTo = ReplyClock::now();
    if (m_unfired.load() != 0)
        upTo = std::min(upTo, m_oldestUnfired);
    if (!m_packets.empty())
        upTo = std::min(upTo, m_packets.front().ready);
    return upTo;
}

void SimDongle::SetSubmitHook(std::function<void(const UsbBulkTransfer&)> hook)
{
    std::lock_guard lock(m_lock);
    m_submitHook = std::move(hook);
}

USBIO_STATUS SimDongle::SubmitBulk(UsbBulkTransfer& transfer)
{
    std::function<void(const UsbBulkTransfer&)> hook;
    {
        std::lock_guard lock(m_lock);
        // The hook is copied under the lock and called outside it, so it may call into the dongle.
        hook = m_submitHook;
    }
    if (hook)
        hook(transfer);
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_lock);
        // Once detached, a submission returns DeviceRemoved and is never completed.
        if (!m_attached)
            return UsbStatus::DeviceRemoved;
        if (transfer.endpoint == 0x81 && m_profile.hasInEndpoint) {
            if (m_failReads > 0) {
                --m_failReads;
                // A failed read completes with no bytes and never waits for a reply.
                done.push_back({&transfer, m_failStatus, 0});
            } else {
                m_reads.push_back({&transfer, 0});
                Deliver(done);
            }
        } else if (transfer.endpoint == 0x02 && m_profile.hasOutEndpoint) {
            // The stall-writes fault holds every write; holding takes precedence over a requested
            // stall.
            if (m_holdNextWrite || m_faults.stallWrites) {
                m_holdNextWrite = false;
                m_heldWrites.push_back(&transfer);
            } else if (m_stallNextWrite) {
                m_stallNextWrite = false;
                done.push_back({&transfer, UsbStatus::EndpointHalted, 0});
            } else if (QueueFull() || !m_waitingWrites.empty()) {
                if (QueueFull())
                    ++m_foundFull;
                m_waitingWrites.push_back(&transfer);
            } else {
                TakeWrite(transfer, done);
                Deliver(done);
            }
        } else {
            // An unknown endpoint, or one the profile lacks, is refused without completing the
            // transfer.
            return UsbStatus::PipeNotFound;
        }
        m_changed.notify_all();
    }
    Fire(done);
    // After firing and outside the lock, so an unplug-after fault reached by this write detaches
    // the dongle only once this submission's completions have run.
    UnplugIfDue();
    return UsbStatus::Success;
}

bool SimDongle::QueueFull() const
{
    // Writes wait at 64 queued packets; QueueReply drops the oldest beyond 64.
    return m_packets.size() >= 64;
}

void SimDongle::TakeWrite(UsbBulkTransfer& transfer, std::vector<Completion>& done)
{
    const std::vector<std::uint8_t> packet(transfer.data, transfer.data + transfer.length);
    Trace("OUT", packet.data(), packet.size());
    ProcessOut(packet);
    // The write completes with its full length even when the firmware logged it as a violation.
    done.push_back({&transfer, UsbStatus::Success, transfer.length});
}

void SimDongle::Cancel(UsbBulkTransfer& transfer)
{
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_reads.begin(); it != m_reads.end(); ++it) {
            if (it->transfer == &transfer) {
                // A cancelled read reports the bytes already copied into it.
                done.push_back({&transfer, UsbStatus::Cancelled, it->offset});
                m_reads.erase(it);
                break;
            }
        }
        auto held = std::find(m_heldWrites.begin(), m_heldWrites.end(), &transfer);
        if (held != m_heldWrites.end()) {
            done.push_back({&transfer, UsbStatus::Cancelled, 0});
            m_heldWrites.erase(held);
        }
        auto waiting = std::find(m_waitingWrites.begin(), m_waitingWrites.end(), &transfer);
        if (waiting != m_waitingWrites.end()) {
            done.push_back({&transfer, UsbStatus::Cancelled, 0});
            m_waitingWrites.erase(waiting);
        }
        m_changed.notify_all();
    }
    Fire(done);
}

void SimDongle::Detach()
{
    std::vector<Completion> done;
    // The reply thread is told to stop before the lock is taken and joined after the completions
    // fire; JoinReplyThread copes with being called from that thread itself.
    std::thread replies = StopReplyThread();
    {
        std::lock_guard lock(m_lock);
        m_attached = false;
        for (const PendingRead& read : m_reads)
            done.push_back({read.transfer, UsbStatus::DeviceRemoved, 0});
        m_reads.clear();
        for (UsbBulkTransfer* write : m_heldWrites)
            done.push_back({write, UsbStatus::DeviceRemoved, 0});
        m_heldWrites.clear();
        for (UsbBulkTransfer* write : m_waitingWrites)
            done.push_back({write, UsbStatus::DeviceRemoved, 0});
        m_waitingWrites.clear();
        // Queued replies are discarded with the reads.
        m_packets.clear();
        m_changed.notify_all();
    }
    Fire(done);
    JoinReplyThread(std::move(replies));
}

SimProfile SimDongle::ProfileAfterReplug() const
{
    std::lock_guard lock(m_lock);
    // Programmed and in update mode: the boot loader comes back, remembering the programmed
    // version. Unprogrammed but written since the last erase: the first generation comes back
    // running that version. Otherwise the personality is unchanged.
    if (m_profile.programmed && m_updateMode) {
        SimProfile next = SimProfile::BootLoader();
        next.programmedMajor = m_profile.programmedMajor;
        next.programmedMinor = m_profile.programmedMinor;
        next.programmedPatch = m_profile.programmedPatch;
        return next;
    }
    if (!m_profile.programmed && m_programmedSinceErase) {
        SimProfile next = SimProfile::Gen1();
        next.major = m_profile.programmedMajor;
        next.minor = m_profile.programmedMinor;
        next.patch = m_profile.programmedPatch;
        return next;
    }
    return m_profile;
}

USBIO_STATUS SimDongle::ControlOut(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                                   std::uint16_t index, const std::uint8_t* data, std::uint16_t length,
                                   unsigned timeoutMs)
{
    std::lock_guard lock(m_lock);
    if (!m_attached)
        return UsbStatus::DeviceRemoved;
    SimControlRecord record{requestType, request, value, index,
                            std::vector<std::uint8_t>(data, data + (data ? length : 0)), timeoutMs};
    if (Tracing()) {
        char head[64];
        std::snprintf(head, sizeof head, "CTRL %02x %02x %04x %04x", requestType, request, value, index);
        Trace(head, record.data.data(), record.data.size());
    }
    m_controlLog.push_back(std::move(record));
    if (m_controlLog.size() > kRecordLimit)
        m_controlLog.pop_front();
    m_changed.notify_all();

    if (m_controlHang)
        return UsbStatus::Timeout; // the host's bound ran out
    // Vendor requests are taken only without firmware or in update mode; a running firmware logs a
    // violation and stalls.
    if (!m_profile.programmed || m_updateMode) {
        switch (request) {
        case 0x82:
            // value must lie in [0x7000, 0xEBFF) with index 0xEBFF; 0x200 bytes are filled from
            // value, clipped at 0xEBFF, so value 0xEA00 fills 0xEA00 to 0xEBFE.
            if (index != 0xEBFF || value < 0x7000 || value >= 0xEBFF)
                return UsbStatus::StallPid;
            std::fill(m_flash.begin() + value, m_flash.begin() + std::min<int>(value + 0x200, 0xEBFF), 0xFF);
            m_programmedSinceErase = false;
            return UsbStatus::Success;
        case 0x81:
            // Exactly 64 bytes at a value that is a multiple of 0x40 in the same range, with index
            // = value + 0x40: value 0x7040 needs index 0x7080.
            if (index != value + 0x40 || length != 64 || !data || value % 0x40 != 0 || value < 0x7000 ||
                value >= 0xEBFF)
                return UsbStatus::StallPid;
            for (int i = 0; i < 64; ++i) {
                std::uint8_t& cell = m_flash[std::size_t(value + i)];
                // Programming can only clear bits: a cell of 0x0F written with 0x1F logs a
                // violation and stays 0x0F.
                if ((cell & data[i]) != data[i])
                    Violation("flash block programmed without erase at " + std::to_string(value));
                cell &= data[i];
            }
            m_programmedSinceErase = true;
            return UsbStatus::Success;
        // Accepted and ignored.
        case 0x88:
        case 0x89:
            return UsbStatus::Success;
        default:
            return UsbStatus::StallPid;
        }
    }
    Violation("vendor request " + std::to_string(request) + " to a running firmware");
    return UsbStatus::StallPid;
}

// ---- Firmware ---------------------------------------------------------------------------------

void SimDongle::ProcessOut(const std::vector<std::uint8_t>& packet)
{
    SimOutRecord r;
    r.bytes = packet;
    // Without firmware a packet is rejected but still counted and logged.
    if (!m_profile.programmed) {
        Violation("OUT packet to a dongle without firmware");
    } else if (m_updateMode) {
        // Waiting for the programming: words are taken and ignored.
    } else if (packet.size() == 8) {
        Process8(packet, r);
    } else if (packet.size() == 16 || packet.size() == 32) {
        Process16(packet, r);
    } else {
        Violation("OUT packet of " + std::to_string(packet.size()) + " bytes");
    }
    // m_words has just been incremented for this word, so unplug-after 3 marks the unplug due on
    // the third word; UnplugIfDue runs it later.
    if (r.kind == SimOutRecord::Kind::Word && m_faults.unplugAfter > 0 && m_words == m_faults.unplugAfter)
        m_unplugDue = true;
    ++m_outCount;
    m_outLog.push_back(std::move(r));
    if (m_outLog.size() > kRecordLimit)
        m_outLog.pop_front();
}

std::vector<std::uint8_t> SimDongle::Clock(int port, const SimOutRecord& r)
{
    SimSpiFrame frame;
    frame.port = port;
    frame.bitCount = r.bitCount;
    frame.spiType = r.spiType;
    frame.clockIndex = r.clock;
    // Chip select polarity comes from bit 3 of header byte 1.
    frame.csActiveHigh = r.bytes.size() > 1 && (r.bytes[1] & 0x08);
    frame.mosi = r.mosi;
    std::vector<std::uint8_t> miso;
    if (m_chips[port & 1])
        miso = m_chips[port & 1]->Exchange(frame);
    else
        miso = frame.mosi;
    // The model's reply is padded with 0 or cut to the length of mosi.
    miso.resize(frame.mosi.size(), 0);
    return miso;
}

void SimDongle::SetOutputLevels(std::uint8_t outputs, std::uint8_t output8)
{
    // Models hear only a change of the outputs byte; output 8 is stored without notice.
    const bool changed = outputs != m_outputs;
    m_outputs = outputs;
    m_output8 = output8;
    if (!changed)
        return;
    for (int port = 0; port < 2; ++port) {
        // One chip behind both ports hears it once.
        if (m_chips[port] && (port == 0 || m_chips[1] != m_chips[0]))
            m_chips[port]->OutputsChanged(outputs);
    }
}

void SimDongle::Process8(const std::vector<std::uint8_t>& p, SimOutRecord& r)
{
    // Firmware 5 and up takes only the version request in 8-byte form.
    const bool newFirmware = m_profile.major >= 5;
    if (p[0] == 0 && (p[1] == 0x16 || p[1] == 0x26)) {
        // Watchdog frames change no outputs and get no reply.
        r.kind = SimOutRecord::Kind::Watchdog;
        // Every dongle of the 8-byte generation runs the watchdog refresh; later ones have none.
        if (newFirmware)
            Violation("watchdog frame to a dongle without a watchdog");
        return;
    }
    r.spiType = p[1] & 7;
    // Byte 1 holds the clock in bits 7-6 and the type in bits 2-0; byte 0 holds output 8 in bit 7
    // and the length in bits 6-0, bit 6 meaning outputs only: 0x48 is an outputs-only frame of
    // length 8.
    r.clock = p[1] >> 6;
    r.output8 = p[0] >> 7;
    r.outputs = p[2];
    if (r.spiType == 7) {
        r.kind = SimOutRecord::Kind::UpdateMode;
        // Update mode is entered before the outputs are applied, so this packet leaves them as
        // they were.
        m_updateMode = true;
        return;
    }
    std::uint32_t length = p[0] & 0x7F;
    const bool outputsOnly = (length & 0x40) != 0;
    if (outputsOnly)
        length -= 0x40;
    r.bitCount = length;
    if (newFirmware && !(length == 9 && !outputsOnly))
        Violation("8-byte packet to firmware 5 or later");
    SetOutputLevels(p[2], std::uint8_t(p[0] >> 7));

    if (length == 9 && !outputsOnly) {
        r.kind = SimOutRecord::Kind::VersionRequest;
        if (m_profile.answersVersion) {
            QueueReply({0xFA, std::uint8_t(m_profile.major), std::uint8_t(m_profile.minor),
                        std::uint8_t(m_profile.patch), 0, 0, 0, 0});
            // Reader-error faults wait for this flag in Deliver.
            m_versionTold = true;
        }
        else
            QueueReply({p[0], p[1], p[2], 0, 0, 0, 0, 0}); // an old firmware echoes it like a word
        return;
    }
    if (ProcessHostFrame(p, r, length, outputsOnly, 3, 8))
        return;
    r.kind = SimOutRecord::Kind::Word;
    if (length > 40)
        Violation("word of " + std::to_string(length) + " bits in an 8-byte packet");
    // At most the 5 data bytes of the packet: a 12-bit word sends 1 byte, a 40-bit word 5.
    const std::size_t count = std::min<std::size_t>(length / 8, 5);
    r.mosi.assign(p.begin() + 3, p.begin() + 3 + std::ptrdiff_t(count));
    // The 8-byte generation has one port: words always go to the chip on port 0.
    QueueWordReply(p, 3, 8, Clock(0, r));
}

void SimDongle::Process16(const std::vector<std::uint8_t>& p, SimOutRecord& r)
{
    if (m_profile.major < 5) {
        // Rejected but still counted and logged by ProcessOut.
        Violation("16/32-byte packet to an 8-byte firmware");
        return;
    }
    if (p.size() == 16 && p[0] == 0x80) {
        r.kind = SimOutRecord::Kind::Command;
        r.commandKind = p[1];
        // The command value is bytes 4-7, big-endian.
        r.commandValue = std::uint32_t(p[4]) << 24 | std::uint32_t(p[5]) << 16 | std::uint32_t(p[6]) << 8 | p[7];
        std::optional<std::vector<std::uint8_t>> answer;
        std::vector<std::uint8_t> board;
        // A responder overrides everything; then the chip on port 0 may take the command; only
        // then do the built-in answers apply.
        if (m_responder) {
            answer = m_responder(r.commandKind, r.commandValue);
        } else if (m_chips[0] && m_chips[0]->DongleCommand(r.commandKind, r.commandValue, &board)) {
            if (!board.empty())
                answer = std::move(board);
        } else {
            // A chip whose board drives the inputs decides their levels.
            std::array<std::uint8_t, 2> inputs = m_inputs;
            if (m_chips[0])
                inputs = m_chips[0]->InputLevels().value_or(m_inputs);
            switch (r.commandKind) {
            case 1:
            case 10:
                // Commands 1 and 10 read ADC channel value & 15.
                answer = StatusPacket(r.commandKind, m_adc[r.commandValue & 15]);
                break;
            case 2:
                answer = StatusPacket(2, std::uint16_t(inputs[0] << 8));
                break;
            case 5:
                answer = StatusPacket(5, std::uint16_t(inputs[0] << 8 | inputs[1]));
                break;
            default:
                break; // PWM, lines, pulses: state only
            }
        }
        // drop-status:N: every Nth answer is lost on the way.
        if (answer && !(m_faults.dropStatusEvery > 0 && ++m_statusPackets % m_faults.dropStatusEvery == 0))
            QueueReply(std::move(*answer));
        return;
    }
    if (p[0] == 0 && (p[2] & 0x40)) {
        r.kind = SimOutRecord::Kind::ReferenceClock;
        // Byte 2 with bit 6 set carries the reference clock in bits 5-3: 0x58 selects clock 3.
        m_refClock = (p[2] >> 3) & 7;
        return;
    }
    // Header: byte 0 the bit count; byte 1 port in bit 7, outputs-only in bit 6, type in bits 2-0;
    // byte 2 output 8 in bit 7, clock in bits 2-0; byte 3 the outputs.
    r.bitCount = p[0];
    r.spiType = p[1] & 7;
    r.port = p[1] >> 7;
    r.clock = p[2] & 7;
    r.output8 = p[2] >> 7;
    r.outputs = p[3];
    const bool outputsOnly = (p[1] & 0x40) != 0;
    if (r.spiType == 7) {
        r.kind = SimOutRecord::Kind::UpdateMode;
        m_updateMode = true;
        return;
    }
    SetOutputLevels(p[3], std::uint8_t(p[2] >> 7));
    if (ProcessHostFrame(p, r, r.bitCount, outputsOnly, 4, 16))
        return;
    r.kind = SimOutRecord::Kind::Word;
    // Above 96 bits, more than the 12 data bytes of a 16-byte packet, a 32-byte packet is
    // expected; a mismatch is logged but the word is still clocked.
    const std::size_t expected = r.bitCount > 96 ? 32 : 16;
    if (p.size() != expected)
        Violation("word of " + std::to_string(r.bitCount) + " bits in a " + std::to_string(p.size()) + "-byte packet");
    // Capped at what the packet carries: a 200-bit word in a 16-byte packet clocks only 12 bytes.
    const std::size_t count = std::min<std::size_t>(r.bitCount / 8, p.size() - 4);
    r.mosi.assign(p.begin() + 4, p.begin() + 4 + std::ptrdiff_t(count));
    QueueWordReply(p, 4, p.size(), Clock(r.port, r));
}

bool SimDongle::ProcessHostFrame(const std::vector<std::uint8_t>& p, SimOutRecord& r, std::uint32_t length,
                                 bool outputsOnly, std::size_t header, std::size_t replySize)
{
    // The exit frame is 14 bits of zeros; any other 14-bit word is the user's and is answered.
    const bool zeroData = std::all_of(p.begin() + std::ptrdiff_t(header), p.end(), [](std::uint8_t b) { return b == 0; });
    if (length == 14 && !outputsOnly && zeroData) {
        r.kind = SimOutRecord::Kind::ExitFrame;
        // The exit frame drops every output to 0 and gets no reply.
        SetOutputLevels(0, 0);
        return true;
    }
    if (!outputsOnly)
        return false;
    r.kind = SimOutRecord::Kind::OutputsOnly;
    // The first data byte is the start pulse width; the reply echoes the header and is zero after
    // it, counts no word and has no delay.
    r.startPulseWidth = p[header];
    m_startPulse = p[header];
    std::vector<std::uint8_t> reply(replySize, 0);
    std::copy(p.begin(), p.begin() + std::ptrdiff_t(header), reply.begin());
    QueueReply(std::move(reply));
    return true;
}

void SimDongle::QueueWordReply(const std::vector<std::uint8_t>& p, std::size_t header, std::size_t replySize,
                               const std::vector<std::uint8_t>& miso)
{
    // Counted before any fault, so drop, short, late and unplug-after all count every word: drop 4
    // loses the replies of words 4, 8, 12.
    ++m_words;
    if (m_faults.dropEvery > 0 && m_words % m_faults.dropEvery == 0)
        return;
    if (m_faults.shortEvery > 0 && m_words % m_faults.shortEvery == 0)
        replySize = std::min(replySize, header + 1); // only the first data byte arrives
    std::vector<std::uint8_t> reply(replySize, 0);
    // The header is echoed, then the chip's bytes fill the rest: in the 8-byte generation 3 header
    // bytes and up to 5 reply bytes.
    std::copy(p.begin(), p.begin() + std::ptrdiff_t(std::min(header, replySize)), reply.begin());
    if (replySize > header)
        std::copy(miso.begin(), miso.begin() + std::ptrdiff_t(std::min(miso.size(), replySize - header)),
                  reply.begin() + std::ptrdiff_t(header));
    QueueReply(std::move(reply), true);
}

std::chrono::milliseconds SimDongle::WordReplyDelay()
{
    // The largest of the set latency, the fault latency, the late fault on every lateEvery-th
    // word, and the one-shot delay, which is then cleared.
    std::chrono::milliseconds delay = std::max(m_latency, std::chrono::milliseconds(m_faults.latencyMs));
    if (m_faults.lateEvery > 0 && m_words % m_faults.lateEvery == 0)
        delay = std::max(delay, std::chrono::milliseconds(m_faults.lateMs));
    delay = std::max(delay, m_delayNext);
    m_delayNext = {};
    return delay;
}

void SimDongle::QueueReply(std::vector<std::uint8_t> reply, bool wordReply)
{
    // Dropping and shortening apply to replies of every kind.
    if (m_dropReplies > 0) {
        --m_dropReplies;
        return;
    }
    if (m_shortenNext >= 0) {
        reply.resize(std::min<std::size_t>(reply.size(), std::size_t(m_shortenNext)));
        m_shortenNext = -1;
    }
    // A word's delay counts from now: its packet is being taken.
    ReplyClock::time_point due{};
    if (wordReply) {
        const std::chrono::milliseconds delay = WordReplyDelay();
        if (delay.count() > 0) {
            due = ReplyClock::now() + delay;
            // The reply thread starts on the first delayed reply, and never once the dongle has
            // been told to stop.
            if (!m_replyThread.joinable() && !m_stopReplies)
                m_replyThread = std::thread([this] { ReplyLoop(); });
        }
    }
    // Split into USB packets; a reply that fills its last packet has no end marker, so the
    // read goes on with the next reply (as on the bus).
    const std::size_t maxPacket = std::size_t(std::max(1, m_profile.maxPacketSize));
    // It goes after the replies ahead of it, however soon it is due itself.
    m_lastReady = std::max({m_lastReady, ReplyClock::now(), due});
    // An empty reply still queues one zero-length packet, which ends the read it reaches with what
    // that read already holds.
    if (reply.empty()) {
        m_packets.push_back({{}, due, m_lastReady});
    } else {
        // With 64-byte packets a 70-byte reply becomes packets of 64 and 6 bytes, all with the
        // same due and ready times.
        for (std::size_t at = 0; at < reply.size(); at += maxPacket)
            m_packets.push_back({std::vector<std::uint8_t>(reply.begin() + std::ptrdiff_t(at),
                                                           reply.begin() + std::ptrdiff_t(std::min(reply.size(), at + maxPacket))),
                                 due, m_lastReady});
    }
    // Past 64 packets the oldest go, each logged.
    while (m_packets.size() > 64) {
        m_packets.pop_front();
        Violation("reply queue full: oldest reply dropped");
    }
}

void SimDongle::Deliver(std::vector<Completion>& done)
{
    const std::size_t maxPacket = std::size_t(std::max(1, m_profile.maxPacketSize));
    for (;;) {
        // Writes held back by a full reply queue go on as soon as there is room.
        while (!m_waitingWrites.empty() && !QueueFull()) {
            UsbBulkTransfer* write = m_waitingWrites.front();
            m_waitingWrites.pop_front();
            TakeWrite(*write, done);
        }
        // In order: nothing overtakes a reply that is not due yet.
        if (m_reads.empty() || m_packets.empty() || !FrontPacketDue())
            break;
        PendingRead& read = m_reads.front();
        // A read's arrival time is the ready time of its first packet.
        if (read.offset == 0)
            read.arrived = m_packets.front().ready;
        std::vector<std::uint8_t> packet = std::move(m_packets.front().bytes);
        m_packets.pop_front();
        const std::uint32_t room = read.transfer->length - read.offset;
        // The oversized packet is discarded and the read ends Babble with what it had; the loop
        // goes on to the next read.
        if (packet.size() > room) {
            // More than the read can take: babble; the read ends with what it had.
            done.push_back({read.transfer, UsbStatus::Babble, read.offset});
            m_reads.pop_front();
            continue;
        }
        if (!packet.empty())
            std::memcpy(read.transfer->data + read.offset, packet.data(), packet.size());
        read.offset += std::uint32_t(packet.size());
        // A read ends on a short packet or a full buffer.
        if (packet.size() < maxPacket || read.offset == read.transfer->length) {
            Trace("IN", read.transfer->data, read.offset);
            done.push_back({read.transfer, UsbStatus::Success, read.offset, read.arrived});
            Unfired(read.arrived);
            m_reads.pop_front();
        }
    }
    // reader-errors:N starts once the version reply has gone out.
    if (m_versionTold && m_faults.readerErrors > 0 && m_packets.empty()) {
        FailReads(m_faults.readerErrors, done);
        m_faults.readerErrors = 0;
    }
}

bool SimDongle::FrontPacketDue() const
{
    const ReplyClock::time_point due = m_packets.front().due;
    // A default due time means the packet may go at once.
    return due == ReplyClock::time_point{} || due <= ReplyClock::now();
}

void SimDongle::ReplyLoop()
{
    // The lock is held throughout, released only while completions fire.
    std::unique_lock lock(m_lock);
    while (!m_stopReplies) {
        std::vector<Completion> done;
        // Writes this takes from the back-pressure queue may reach unplug-after:N; the unplug
        // itself then comes with the next submission, not on this thread (it would end the
        // dongle under its own feet).
        Deliver(done);
        if (!done.empty()) {
            m_changed.notify_all();
            lock.unlock();
            Fire(done);
            lock.lock();
            continue;
        }
        // With a read waiting for a packet not yet due, sleep until that packet is due; otherwise
        // until notified.
        if (!m_reads.empty() && !m_packets.empty()) {
            const ReplyClock::time_point due = m_packets.front().due;
            m_changed.wait_until(lock, due);
        } else {
            m_changed.wait(lock);
        }
    }
}

std::thread SimDongle::StopReplyThread()
{
    std::lock_guard lock(m_lock);
    // The flag stays set, so QueueReply starts no new reply thread for this dongle afterwards.
    m_stopReplies = true;
    m_changed.notify_all();
    return std::move(m_replyThread);
}

void SimDongle::JoinReplyThread(std::thread thread)
{
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id()) {
        // Unplugged from a completion the reply thread runs: it ends when that returns, and
        // the destructor joins it.
        std::lock_guard lock(m_lock);
        m_replyThread = std::move(thread);
        return;
    }
    thread.join();
}

void SimDongle::FailReads(int count, std::vector<Completion>& done)
{
    // The count replaces any earlier one rather than adding to it; what pending reads do not use
    // fails later submissions.
    m_failReads = count;
    // Reads already waiting fail first, oldest first.
    while (m_failReads > 0 && !m_reads.empty()) {
        done.push_back({m_reads.front().transfer, m_failStatus, 0});
        m_reads.pop_front();
        --m_failReads;
    }
}
