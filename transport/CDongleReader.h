#pragma once

#include "AnswerTag.h"
#include "CUsbIo.h"
#include "CUsbIoThread.h"
#include "DongleDevice.h"
#include "OwedWords.h"
#include "WindowMessage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

class CDongleReader;

// The reader thread: hands every completed read to the main frame.
class CSpiReader : public CUsbIoReader
{
public:
    explicit CSpiReader(CDongleReader& owner) : m_owner(owner) {}
    // Status 0: posts a copy of the bytes as WM_SPI_DATA to the main window (never waits for
    // it). Otherwise "ProcessData: <text>\n" on stderr, except for transfers cancelled by our
    // own shutdown.
    void ProcessData(CUsbIoBuffer* buffer) override;
    bool EndedByErrors() const { return m_endedByErrors; }

protected:
    void OnThreadExit() override;
    void TransferEnded(CUsbIoBuffer* buffer, USBIO_STATUS status) override;

private:
    CDongleReader& m_owner;
};

// The IN side of the dongle: discovery, configuration and the reader thread.
//
// Replies reach the main window as posted WM_SPI_DATA messages that own a copy of the bytes:
//   wParam = byte count (bits 0-7) | connection number << 8 (24 bits) | answer tag << 32
// lParam = the copy's address, valid while the handler runs. The connection number
// (ConnectionOf) tells replies of an earlier connection from current ones: the frame drops a
// reply whose number is not Connection(); a reply is never numbered 0. The answer tag
// (AnswerTag) names what the reader found out about the reply as it arrived (whose word it
// answers, see OwedWords) and carries the length to unpack it with, 0 when nothing. Interface thread only, except where said.
class CDongleReader : public QObject
{
    Q_OBJECT
public:
    CDongleReader();
    ~CDongleReader() override;

    void SetProductId(std::uint16_t productId);
    std::uint16_t ProductId() const;
    DongleDevice& Device() { return m_device; }
    std::uint8_t TransferSize() const { return m_device.transferSize; }

    // Fresh device list; takes the first device of the vendor and product id whose probe
    // succeeds; sets the transfer size from bcdDevice (0x0100 -> 8, 0x0200 -> 32 when wide,
    // else 16, other -> unchanged); keeps the stored device id. Unless wide, shows the timed
    // notice "The SPI dongle was connected" (1500 ms).
    bool FindDongle(bool wide);
    // Opens and configures the device, binds 0x81, allocates 5 buffers of the transfer size
    // and starts the reader thread (at most 3 errors in a row). Every step is undone on failure.
    bool StartReader();
    // Stops and joins the thread, frees the buffers, closes the pipe; unconfigures and closes
    // the device. Never waits for the interface thread, so it is safe there.
    void StopReader();
    bool IsRunning() const;

    // Upper case, '\' -> '#': "USB#VID_5E9B&PID_0017#1&4.2&0"; empty when none is connected.
    QString DeviceId() const;
    void ClearDeviceId();

    void SetMainWindow(QObject* mainWindow);
    QObject* MainWindow() const;
    // Number of the running connection (0 when none): a new one is taken by every StartReader
    // and StopReader clears it, so replies still queued from before are recognised as stale.
    std::uint32_t Connection() const { return m_connection.load(); }

    // Where the writer numbers its words, for the written mark of each reply (any thread).
    void SetWrittenWords(const OwedWords* words);
    // Finds out, on the reader thread as each reply arrives, whose word it answers: given the
    // bytes and the newest word written when they arrived, the tag of the answer to send along
    // (0: none). Set before the reader starts.
    using ReplyRouter = std::function<std::uint32_t(const std::uint8_t* bytes, int count, std::uint64_t mark)>;
    void SetReplyRouter(ReplyRouter router);
    // What the reader does with each buffer before it posts it: the answer tag for its wParam.
    std::uint32_t Route(const std::uint8_t* bytes, int count, std::uint64_t mark) const;
    // Every reply that reached the program before the time returned has been routed (any
    // thread): the words owed judge their bounds by it, so that replies that came while the
    // program stood still are handed out before a word is given up for want of them. The wall's
    // clock while no reader runs.
    std::chrono::steady_clock::time_point CaughtUp() const;

    static int ByteCountOf(WPARAM wParam) { return int(wParam & 0xFF); }
    static std::uint32_t ConnectionOf(WPARAM wParam) { return std::uint32_t((wParam >> 8) & 0xFFFFFF); }
    static WPARAM MakeDataWParam(int count, std::uint32_t connection, std::uint32_t answerTag = 0)
    {
        return WPARAM(count & 0xFF) | (WPARAM(connection & 0xFFFFFF) << 8) | AnswerTag::InWParam(answerTag);
    }

Q_SIGNALS:
    // The thread ended by itself after more than 3 failed reads in a row: the frame treats
    // this like the removal of the dongle. Emitted from the reader thread (queued to
    // receivers of other threads); compare `connection` with Connection().
    void readerStoppedByErrors(quint32 connection);

private:
    friend class CSpiReader;
    void PostData(const std::uint8_t* data, int count, std::uint64_t mark, std::chrono::steady_clock::time_point arrived);
    std::uint64_t WrittenMark() const;
    // A reply arrived (completion side) / the reply that arrived at `at` was routed (reader
    // thread); replies are routed in the order they arrive, and arrive in the order of their
    // times.
    void Arrived();
    void Routed(std::chrono::steady_clock::time_point at);
    bool ShutdownRequested() const { return m_stopping.load(); }

    DongleDevice m_device;
    CUsbIo m_usbDevice;
    CSpiReader m_reader;
    mutable std::mutex m_stateLock;
    QString m_deviceId;
    QPointer<QObject> m_mainWindow;
    std::atomic<std::uint32_t> m_connection{0};
    // The connection the reader thread reads for, set before it starts: its replies carry this
    // number even while a stop clears m_connection under them, so none is taken for current.
    std::atomic<std::uint32_t> m_readingFor{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<const OwedWords*> m_writtenWords{nullptr};
    ReplyRouter m_router;
    // Replies arrived and routed, and when the last one routed had arrived: any reply arrived
    // and not yet routed came no earlier.
    std::atomic<std::uint64_t> m_arrived{0};
    std::atomic<std::uint64_t> m_routed{0};
    std::atomic<std::chrono::steady_clock::rep> m_lastRouted{0};
};
