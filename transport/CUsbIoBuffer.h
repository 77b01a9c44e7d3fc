#pragma once

#include "TransferEvent.h"
#include "UsbBackend.h"
#include "UsbStatus.h"

#include <atomic>
#include <cstdint>

// One read or write: the data, the counts, the status (Pending while in flight) and the
// manual-reset event the transfer's completion sets.
class CUsbIoBuffer
{
public:
    CUsbIoBuffer();                              // no data (a pool buffer gets its own later)
    explicit CUsbIoBuffer(std::uint32_t size);   // owns `size` bytes
    CUsbIoBuffer(std::uint8_t* data, std::uint32_t size); // points into someone else's block
    ~CUsbIoBuffer();
    CUsbIoBuffer(const CUsbIoBuffer&) = delete;
    CUsbIoBuffer& operator=(const CUsbIoBuffer&) = delete;

    std::uint8_t* Buffer() const { return m_data; }
    std::uint32_t Size() const { return m_size; }

    std::uint32_t NumberOfBytesToTransfer = 0;
    std::uint32_t BytesTransferred = 0;
    std::atomic<USBIO_STATUS> Status{0};
    CUsbIoBuffer* Next = nullptr;
    std::uint32_t OperationFinished = 0; // the end flag a producer sets to stop a writer
    std::uint32_t Context = 0;
    // Noted by the pipe's owner when the transfer completed (the reader: the newest word
    // written by then).
    std::uint64_t Stamp = 0;

    TransferEvent& Event() { return m_event; }
    UsbBulkTransfer& Transfer() { return m_transfer; }
    // True while a transfer started on this buffer has not completed yet.
    bool InFlight() const { return m_inFlight.load(); }

private:
    friend class CUsbIoPipe;
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_size = 0;
    bool m_ownsData = false;
    TransferEvent m_event;
    UsbBulkTransfer m_transfer;
    std::atomic<bool> m_inFlight{false};
    std::atomic<USBIO_STATUS> m_completionStatus{0};
    std::atomic<std::uint32_t> m_completionLength{0};
};
