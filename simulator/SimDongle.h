#pragma once

#include "SimChipModel.h"
#include "SimFaults.h"
#include "SimProfile.h"
#include "UsbBackend.h"

#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One OUT packet as the simulated dongle understood it.
struct SimOutRecord
{
    enum class Kind { Word, VersionRequest, ExitFrame, OutputsOnly, UpdateMode, Watchdog, Command,
                      ReferenceClock, Ignored };
    Kind kind = Kind::Ignored;
    std::vector<std::uint8_t> bytes;  // the packet as written
    std::uint32_t bitCount = 0;       // L
    std::vector<std::uint8_t> mosi;   // data bytes of a word
    std::uint32_t spiType = 0;
    int port = 0;
    std::uint32_t clock = 0;
    std::uint8_t outputs = 0;
    std::uint8_t output8 = 0;
    std::uint8_t startPulseWidth = 0;
    std::uint8_t commandKind = 0;
    std::uint32_t commandValue = 0;
};

struct SimControlRecord
{
    std::uint8_t requestType = 0, request = 0;
    std::uint16_t value = 0, index = 0;
    std::vector<std::uint8_t> data;
    unsigned timeoutMs = 0;
};

// The stand-in for the dongle's hardware and firmware: decodes the packets the host writes,
// clocks SPI words through a chip model, queues replies for the reads the host keeps
// pending, answers the vendor requests of the firmware programming, and records everything
// for tests. Transfers complete at once, on the thread that caused them (zero latency), unless
// a reply is made late: the dongle's reply thread then sends it when it is due, to the reads
// the host keeps pending, as a real dongle's replies come independently of the writes.
// Completions run outside the dongle's lock; they must not destroy the dongle.
class SimDongle
{
public:
    explicit SimDongle(const SimProfile& profile);
    ~SimDongle();

    SimProfile Profile() const;
    std::array<std::uint8_t, 18> Descriptor() const;

    // ---- What sits behind the pins and how the firmware answers ---------------------------
    // Chip model of SPI port 0 or 1 (null: loopback).
    void SetChipModel(int port, std::shared_ptr<SimChipModel> model);
    // Answers a command packet (firmware 5 and up): return the 16-byte status packet to send,
    // or nothing. Null restores the default responder.
    using CommandResponder = std::function<std::optional<std::vector<std::uint8_t>>(std::uint8_t kind, std::uint32_t value)>;
    void SetCommandResponder(CommandResponder responder);
    void SetAdc(int channel, std::uint16_t raw);     // default responder: kinds 1 and 10
    void SetInput(int index, std::uint8_t level);    // default responder: kinds 2 and 5 (1 = no fault), unless the chip drives them
    // A status packet the firmware sends on its own: 80 kind 00 00 data(MSB) data(LSB) 0...
    void InjectStatusPacket(std::uint8_t kind, std::uint16_t data);
    static std::vector<std::uint8_t> StatusPacket(std::uint8_t kind, std::uint16_t data);

    // ---- Fault injection ----------------------------------------------------------------
    void DropNextReplies(int count);                  // replies not sent
    void ShortenNextReply(int bytes);                 // next reply cut to `bytes`
    void HoldNextWrite();                             // next OUT never completes (until cancelled)
    void StallNextWrite();                            // next OUT ends with a halted endpoint
    void FailNextReads(int count, USBIO_STATUS status = UsbStatus::RequestFailed);
    void SetControlHang(bool hang);                   // control requests time out
    // The next reply to an SPI word that is sent (not dropped) comes `delay` after its word
    // was written (or later, when the latency asks for more). The dongle answers in order:
    // every reply queued after a late one, status packets included, waits behind it.
    void DelayNextReply(std::chrono::milliseconds delay);
    // Every reply to an SPI word comes at least `latency` after its word (zero: at once, the
    // default). With late:N:MS or DelayNextReply the longer of the two holds.
    void SetReplyLatency(std::chrono::milliseconds latency);
    // Called at the start of every bulk submission, before the dongle takes the transfer
    // (tests use it to act while a transfer is being submitted). Null: none.
    void SetSubmitHook(std::function<void(const UsbBulkTransfer&)> hook);
    // Standing faults (TAMBOR_SIM_FAULTS). `unplug` is called, outside the dongle's lock, once
    // the dongle has taken its unplug-after word.
    void SetFaults(const SimFaults& faults, std::function<void()> unplug = nullptr);

    // ---- Observation --------------------------------------------------------------------
    // The last kRecordLimit OUT packets and control requests (a continuous send would make
    // the record grow for ever); OutCount() counts every OUT packet seen.
    static constexpr std::size_t kRecordLimit = 4096;
    std::vector<SimOutRecord> OutLog() const;
    std::size_t OutCount() const;
    // SPI words clocked through the chip since attached.
    std::size_t WordsClocked() const;
    std::vector<SimControlRecord> ControlLog() const;
    std::vector<std::string> Violations() const;
    std::uint8_t Outputs() const;
    std::uint8_t Output8() const;
    std::uint8_t StartPulseWidth() const;
    int RefClock() const;                             // -1 until set
    bool InUpdateMode() const;
    int PendingReads() const;
    int HeldWrites() const;
    // The OUT packets that found the reply queue full and waited for room, since attached.
    std::size_t WritesThatFoundItFull() const;
    const std::vector<std::uint8_t>& Flash() const { return m_flash; }
    // Waits (bounded) until the dongle has seen `count` OUT packets; true when it has.
    bool WaitForOutCount(std::size_t count, int timeoutMs) const;
    // Waits (bounded) until `count` reads are pending.
    bool WaitForPendingReads(int count, int timeoutMs) const;
    // Every reply ready to go to the host before this time has reached the host's completions
    // (see UsbDeviceHandle::CompletedUpTo): a reply kept back because no read was pending, or
    // whose completion has not run yet, holds it at its time.
    std::chrono::steady_clock::time_point CompletedUpTo() const;

    // Appends one line per transfer to `path` (empty: no trace).
    void SetTracePath(const QString& path);

    // ---- USB side (used by the simulated backend) ---------------------------------------
    USBIO_STATUS SubmitBulk(UsbBulkTransfer& transfer);
    void Cancel(UsbBulkTransfer& transfer);
    USBIO_STATUS ControlOut(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                            const std::uint8_t* data, std::uint16_t length, unsigned timeoutMs);
    bool HasEndpoint(std::uint8_t address) const;
    // Unplugged: every transfer in flight ends with DeviceRemoved, later ones fail.
    void Detach();
    bool Attached() const;
    // The personality after a replug: update mode -> boot loader; boot loader with a
    // programmed image -> application firmware. Resets the firmware state.
    SimProfile ProfileAfterReplug() const;

private:
    using ReplyClock = std::chrono::steady_clock;
    struct Completion
    {
        UsbBulkTransfer* transfer;
        USBIO_STATUS status;
        std::uint32_t length;
        // A read's data: when it was ready to go to the host (the epoch: no data).
        ReplyClock::time_point arrived{};
    };
    struct PendingRead
    {
        UsbBulkTransfer* transfer;
        std::uint32_t offset;
        ReplyClock::time_point arrived{}; // of its first packet
    };
    // One USB packet of a reply, when it may go out (the epoch: at once), and when it is ready to
    // go: queued and due, and not before the packets ahead of it.
    struct QueuedPacket
    {
        std::vector<std::uint8_t> bytes;
        ReplyClock::time_point due;
        ReplyClock::time_point ready;
    };

    void ProcessOut(const std::vector<std::uint8_t>& packet);
    void Process8(const std::vector<std::uint8_t>& p, SimOutRecord& r);
    void Process16(const std::vector<std::uint8_t>& p, SimOutRecord& r);
    // The exit and outputs-only frames of both generations, whose header is `header` bytes
    // (3 or 4) and whose reply is `replySize` bytes; false for any other frame.
    bool ProcessHostFrame(const std::vector<std::uint8_t>& p, SimOutRecord& r, std::uint32_t length, bool outputsOnly,
                          std::size_t header, std::size_t replySize);
    // Answers a word: the packet's header followed by what the chip clocked back.
    void QueueWordReply(const std::vector<std::uint8_t>& p, std::size_t header, std::size_t replySize,
                        const std::vector<std::uint8_t>& miso);
    std::vector<std::uint8_t> Clock(int port, const SimOutRecord& r);
    // New levels of the output pins; the chips hear of a change.
    void SetOutputLevels(std::uint8_t outputs, std::uint8_t output8);
    // Queues a reply behind the others; a word's reply (`wordReply`) may be made late.
    void QueueReply(std::vector<std::uint8_t> reply, bool wordReply = false);
    // How late the reply to the word just counted comes (late:N:MS, latency, DelayNextReply).
    std::chrono::milliseconds WordReplyDelay();
    bool FrontPacketDue() const;
    // The reply thread: sends delayed replies when due (and those queued behind them).
    void ReplyLoop();
    // Asks the reply thread to end; the caller joins what is returned, outside the lock.
    std::thread StopReplyThread();
    void JoinReplyThread(std::thread thread);
    void TakeWrite(UsbBulkTransfer& transfer, std::vector<Completion>& done);
    bool QueueFull() const;
    void Deliver(std::vector<Completion>& done);
    // The next `count` reads fail with m_failStatus, those already waiting first.
    void FailReads(int count, std::vector<Completion>& done);
    // One trace line, formatted only when a trace file is open.
    bool Tracing() const { return m_trace.is_open(); }
    void Trace(const char* prefix, const std::uint8_t* data, std::size_t count);
    void UnplugIfDue();
    void Violation(const std::string& text);
    static std::string Hex(const std::uint8_t* data, std::size_t count);
    // Runs the completions, outside the lock; a read's is counted in m_unfired until it ran.
    void Fire(std::vector<Completion>& done);
    // A read completes with data that was ready at `ready`: counted until its completion ran.
    void Unfired(ReplyClock::time_point ready);

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    SimProfile m_profile;
    bool m_attached = true;
    bool m_updateMode = false;
    std::uint8_t m_outputs = 0, m_output8 = 0, m_startPulse = 0;
    int m_refClock = -1;
    std::array<std::uint16_t, 16> m_adc{};
    std::array<std::uint8_t, 2> m_inputs{{1, 1}};
    std::shared_ptr<SimChipModel> m_chips[2];
    CommandResponder m_responder;

    std::deque<QueuedPacket> m_packets; // USB packets waiting for a read
    std::deque<PendingRead> m_reads;
    // Reads completed with data whose completion has not run yet (counted down without the
    // lock), and when the data of the oldest of them was ready: no later than any of theirs.
    std::atomic<int> m_unfired{0};
    ReplyClock::time_point m_oldestUnfired{};
    ReplyClock::time_point m_lastReady{}; // of the newest packet queued
    std::vector<UsbBulkTransfer*> m_heldWrites;
    // OUT packets the firmware does not take yet because its reply queue is full (the bus
    // keeps retrying them, as a dongle's NAK would).
    std::deque<UsbBulkTransfer*> m_waitingWrites;
    std::size_t m_foundFull = 0;
    int m_dropReplies = 0;
    int m_shortenNext = -1;
    bool m_holdNextWrite = false;
    bool m_stallNextWrite = false;
    int m_failReads = 0;
    USBIO_STATUS m_failStatus = UsbStatus::RequestFailed;
    bool m_controlHang = false;
    std::chrono::milliseconds m_latency{0};
    std::chrono::milliseconds m_delayNext{0};
    // Started with the first delayed reply; ended by Detach and the destructor.
    std::thread m_replyThread;
    bool m_stopReplies = false;

    std::function<void(const UsbBulkTransfer&)> m_submitHook;
    SimFaults m_faults;
    std::function<void()> m_unplug;
    bool m_unplugDue = false;
    int m_words = 0; // SPI words clocked, each answered through QueueWordReply
    int m_statusPackets = 0; // answers to commands, counted for drop-status:N
    bool m_versionTold = false;

    std::deque<SimOutRecord> m_outLog;
    std::size_t m_outCount = 0;
    std::deque<SimControlRecord> m_controlLog;
    std::vector<std::string> m_violations;
    std::vector<std::uint8_t> m_flash;
    bool m_programmedSinceErase = false;
    std::ofstream m_trace;
};
