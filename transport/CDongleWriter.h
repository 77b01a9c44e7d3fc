#pragma once

#include "CUsbIo.h"
#include "CUsbIoThread.h"
#include "DongleDevice.h"
#include "DonglePackets.h"
#include "PluginInterface.h"
#include "OwedWords.h"
#include "SpiSettings.h"
#include "WordTap.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// The OUT side of the dongle: the SPI settings and output levels carried by every packet,
// discovery and opening of endpoint 0x02, and the packet writer.
//
// Thread safety: every member may be called from any thread. Four locks, none taken while
// another is held but m_inFlightLock inside m_writeLock: m_lock guards the state (settings,
// outputs, ...) while a packet is built from it; m_writeLock is held for a write itself, so
// packets reach the dongle whole and one at a time; m_inFlightLock guards the transfer in flight,
// so that closing can cancel it; m_queueLock guards the queue of the interface thread's words.
// The word-sent notice goes out with none of them held, so a handler that sends a word of its
// own, or stops a worker that is sending, cannot dead-lock on the writer.
//
// Where a word waits for its turn at the wire (see OwedWords): a worker waits on its own
// thread until its turn comes or it is stopped (WireWait). The interface thread never waits: a
// word it sends while the wire is another sender's takes its place in the line and waits in the
// transport, where a writer thread of its own writes it when its turn comes, after everything
// the interface thread queued before it (packets owed no reply included). The send returns at
// once; the word-sent notice follows the actual write, and a write that fails there, of any
// packet, is reported through SetQueuedWordLost. Only inside a run that must keep its words in
// time (WireWait::InOrder) the interface thread waits, with the event loop running
// (SetInterfaceWait).
// The host's own frames (version request, exit frame, update mode, outputs-only) are options
// of the send call (SendOptions), never temporary changes of the shared settings. The exit frame
// alone bypasses the line (SendLastWord): nothing may follow it.
class CDongleWriter
{
public:
    CDongleWriter();
    ~CDongleWriter();
    CDongleWriter(const CDongleWriter&) = delete;
    CDongleWriter& operator=(const CDongleWriter&) = delete;

    // ---- SPI settings and packet fields --------------------------------------------------
    SpiSettings Settings() const;
    void SetSettings(const SpiSettings& settings);
    void SetWordLength(std::uint32_t length);
    void SetSpiType(std::uint32_t spiType);

    std::uint8_t Outputs() const;               // bits 0..7 = digital outputs 0..7
    void SetOutputs(std::uint8_t outputs);
    // Sets and clears bits of the outputs byte in one step (codes 252/253 change bit 0).
    void ChangeOutputs(std::uint8_t setMask, std::uint8_t clearMask);
    std::uint8_t Output8() const;               // bit 0 = digital output 8
    void SetOutput8(std::uint8_t output8);
    std::uint8_t StartPulseWidth() const;       // sent in outputs-only frames
    void SetStartPulseWidth(std::uint8_t width);
    std::uint8_t FirmwareMajor() const;         // 0 until the version reply
    void SetFirmwareMajor(std::uint8_t major);
    std::uint8_t SpiPort() const;               // 1 = SPI port 1 (16-byte generation)
    void SetSpiPort(std::uint8_t port);
    std::uint8_t RefClock() const;              // reference-clock code 0..7, initially 2
    void SetRefClock(std::uint8_t code);
    std::uint32_t DataWord() const { return 0; } // always 0 in this program

    // ---- Sending ------------------------------------------------------------------------
    // Where word-sent notices go: WM_SPI_WORD_SENT, wParam = word length, lParam = the bits
    // (one byte per bit, element i = bit i). From the main window's thread it is a direct
    // call with the caller's vector; from any other thread a copy is posted in order
    // (SendMessageData), so a sending worker never waits for the interface thread.
    void SetMainWindow(QObject* mainWindow);

    // The one send entry. Stores options.storeWordLength first (if set), then picks the packet:
    // a word length of 9 always goes as the 8-byte packet; otherwise firmware major 0 fails
    // without a packet, 1..4 take BuildWordPacket8, 5 and up BuildWordPacket16.
    // True when the packet was written, or (interface thread) taken into the queue to be
    // written in its turn; a queued packet whose write then fails is reported through
    // SetQueuedWordLost. False when it was not written: no packet could be built, the write
    // failed, a worker was stopped, or (a fetch) its read is not on its way.
    bool SendWord(const BitVector& bits, const SendOptions& options = {});
    // The two generations, chosen by the caller (the built-in views call these directly).
    // The current settings apply, with `options` over them for this packet only.
    // False as SendWord, and for a vector shorter than the word length or a word too long for
    // the packet. On the interface thread the notice (when due) is told just before the write,
    // so a word whose write fails is still shown as sent; a queued word is shown when written.
    bool BuildWordPacket8(const BitVector& bits, const SendOptions& options = {});
    bool BuildWordPacket16(const BitVector& bits, const SendOptions& options = {});
    // The words written whose replies are still owed (every word that gets a word-sent
    // notice) and the turnstile they pass: the reader finds each reply's word there, the frame
    // collects it, and senders that give a word up tell it.
    OwedWords& Owed() { return m_owedWords; }
    // Who is told of every word as it goes out and when its write ends (see WordTap); null: nobody.
    void SetWordTap(std::shared_ptr<WordTap> tap);
    // A 16-byte command packet (firmware 5 and up; the caller checks the generation).
    bool SendCommand(std::uint8_t kind, std::uint32_t value);
    // Stores the reference-clock code and writes its 16-byte command.
    bool SendReferenceClock(std::uint8_t code);

    // Told, on the writer thread, that a packet that waited in the transport was not written:
    // `failed` when its write failed (the user hears of it, whatever the packet), else it was
    // dropped (the dongle closed, the program ends) or it was a fetch whose read never went out.
    // The sender of `claim` (none for a packet owed no reply) has to hear that its reply will
    // not come.
    using QueuedWordLost = std::function<void(const WireLedger::Claim& claim, bool failed)>;
    void SetQueuedWordLost(QueuedWordLost handler);
    // What the interface thread runs while it waits for the wire inside an in-order run: the
    // event loop without user input.
    void SetInterfaceWait(std::function<void()> pump);
    // Words of the interface thread waiting in the transport for their turn.
    std::size_t QueuedWords() const { return m_queued.load(); }
    // Drops every word still waiting in the transport (the program ends).
    void DropQueuedWords();
    // The program ends: `bits` (the exit frame) is the last word written. Drops the queued
    // words, forgets every reply owed (no sender waits for one any more), cancels a write in
    // flight and writes the frame directly, waiting at most 0.4 s: the dongle has room for it,
    // since no more replies are ever owed than it keeps. Every send after it fails, until the
    // writer is opened again.
    bool SendLastWord(const BitVector& bits, const SendOptions& options);

    // Writes `count` (1..255) bytes to endpoint 0x02 and waits for completion in steps of
    // 100 ms, at most 50 steps (about 5 s); a write given up is cancelled and has completed
    // before its buffer is released. False when not open or the transfer failed or did not
    // complete with status 0 in time; LastStatus() then tells why. On the interface thread,
    // while its words wait in the transport, the packet waits behind them: true then means
    // queued, and a failed write is reported through SetQueuedWordLost.
    bool WritePacket(const std::uint8_t* bytes, int count);
    USBIO_STATUS LastStatus() const;
    // Tests shorten the wait: `stepMs` per wait, `steps` time-outs before giving up.
    void SetWriteWait(int stepMs, int steps);

    // ---- Device -------------------------------------------------------------------------
    DongleDevice& Device() { return m_device; }
    void SetProductId(std::uint16_t productId);
    std::uint16_t ProductId() const;
    // Looks for the dongle (see CDongleReader::FindDongle). With `sameDeviceAs` (the reader's
    // stored device id) only a device at the same USB location is taken, so words and replies
    // travel through the same dongle when two are plugged in. Shows nothing.
    bool FindDongle(bool wide, const QString& sameDeviceAs = QString());
    // Opens and configures the device found and binds endpoint 0x02. When the bind fails (a
    // boot loader has no OUT endpoint) the device stays open and configured, because the
    // firmware update sends its vendor requests through it; CloseWriter undoes it.
    bool OpenWriter();
    bool IsOpen() const;          // OUT pipe bound
    bool IsDeviceOpen() const;    // device object open (also without a pipe)
    // Cancels a write in flight, waits for the writer lock, then unbinds and closes pipe and
    // device; later sends fail cleanly (DeviceNotOpen).
    void CloseWriter();
    // A vendor OUT request on the device's default pipe, bounded by 5 s (firmware update).
    USBIO_STATUS VendorOutRequest(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                  const std::uint8_t* data = nullptr, std::uint16_t length = 0);

private:
    // A packet of the interface thread waiting in the transport.
    struct Queued
    {
        BuiltPacket packet; // a word owed a reply takes its turn; anything else is written as
                            // soon as it is reached
        std::optional<OwedWords::Ticket> ticket; // none: a fetch, which goes on its read's hold or not at all
        OwedWords::Word word;
        WireLedger::Claim claim;
        BitVector bits; // for the word-sent notice
        QPointer<QObject> target;
    };

    bool Send(int generation, const BitVector& bits, const SendOptions& options);
    // Builds the packet from the settings (storing what `options` says to store) and tells
    // where its notice goes; false (LastStatus set) when there is none to write.
    bool Build(int generation, const BitVector& bits, const SendOptions& options, BuiltPacket& packet,
               QObject*& target);
    // Writes a word in its granted turn, and tells `target` (if any) that it was sent.
    bool WriteInTurn(OwedWords::Turn& turn, const WireLedger::Claim& claim, const BuiltPacket& packet,
                     const BitVector& bits, QObject* target);
    // A word sent from a thread that does not run the window: waits for its turn there.
    bool SendFromWorker(const OwedWords::Word& word, const WireLedger::Claim& claim, const BuiltPacket& packet,
                        const BitVector& bits, QObject* target);
    // A word of an in-order run on the interface thread: waits with the event loop running, for
    // the wire and for room in the dongle; false when the run was stopped meanwhile.
    bool SendInOrder(const OwedWords::Word& word, const WireLedger::Claim& claim, const BuiltPacket& packet,
                     const BitVector& bits, QObject* target);
    bool Enqueue(Queued item);
    // A packet that takes no turn, behind the interface thread's words that wait.
    bool EnqueuePacket(const BuiltPacket& packet);
    // The same for packet bytes (at most a BuiltPacket's).
    bool EnqueuePacket(const std::uint8_t* bytes, int count);
    // A packet that takes no turn (no SPI word). One the dongle answers (a poll, an echoed
    // frame) takes a place in the dongle first (OwedWords rule 5): when there is none, the
    // interface thread leaves the packet to the writer thread, behind its words, and any other
    // thread waits for room until `cancelled`.
    bool WriteWithoutTurn(const std::uint8_t* bytes, int count, const OwedWords::Cancelled& cancelled);
    // What ends a wait for room of a thread that is not the writer thread's own.
    bool RoomWaitEnded() const;
    QObject* MainWindowOf() const;
    void WriteQueued();
    // Ends the write in flight, if any (its writer sees the transfer cancelled).
    void CancelInFlight();
    // With m_writeLock held. `last`: the exit frame, written after the seal, with a short bound;
    // `probe`: the words owed's own version request (OwedWords::SetProbe), which takes its place here;
    // `placed`: the kind of the place taken for it in the dongle, given back if the write fails.
    bool WriteLocked(const std::uint8_t* bytes, int count, bool last = false, bool probe = false,
                     std::optional<OwedWords::Reply> placed = std::nullopt);
    // Writes the words owed's probe: a version request.
    bool WriteProbe();

    mutable std::mutex m_lock;      // the state, and a packet's build from it
    OwedWords m_owedWords;
    SpiSettings m_settings;
    std::uint8_t m_output8 = 0;
    std::uint8_t m_outputs = 0;
    std::uint8_t m_startPulseWidth = 0;
    std::atomic<std::uint8_t> m_firmwareMajor{0};
    std::uint8_t m_spiPort = 0;
    std::uint8_t m_refClock = 2;
    std::atomic<USBIO_STATUS> m_lastStatus{0};
    int m_waitStepMs = 100;
    int m_waitSteps = 50;
    QPointer<QObject> m_mainWindow;

    std::mutex m_writeLock;         // held for the write itself
    std::mutex m_tapLock;           // inside m_writeLock
    std::shared_ptr<WordTap> m_wordTap;
    std::atomic<bool> m_tapping{false}; // a tap is set: asked before the lock
    std::mutex m_inFlightLock;
    CUsbIoBuffer* m_inFlight = nullptr;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_sealed{false}; // the exit frame is on its way: nothing else goes out

    // The interface thread's words waiting for the wire, and their writer.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<Queued> m_queue;
    std::atomic<std::size_t> m_queued{0}; // in the queue or being written from it
    std::atomic<bool> m_queueStop{false};
    std::thread m_queueWriter;
    QueuedWordLost m_queuedWordLost;
    std::function<void()> m_interfaceWait;
    bool m_interfaceWaiting = false; // interface thread only

    DongleDevice m_device;
    CUsbIo m_usbDevice;
    CUsbIoWriter m_pipe;
};
