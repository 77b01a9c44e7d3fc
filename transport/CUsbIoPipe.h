#pragma once

#include "CUsbIo.h"

#include <mutex>
#include <vector>

class CUsbIoBuffer;
class TransferEvent;

// A handle bound to one endpoint: reads, writes and their waits.
class CUsbIoPipe : public CUsbIo
{
public:
    // Opens the device at `index` when not open yet, then binds the endpoint:
    // PipeNotFound when the device has no such endpoint, AlreadyBound when bound.
    USBIO_STATUS Bind(int index, std::uint8_t endpointAddress, HDEVINFO list, const char* classGuid,
                      bool checkVersion = true);
    USBIO_STATUS Unbind();
    // Every transfer in flight on this pipe completes (Cancelled).
    USBIO_STATUS AbortPipe();

    // Start a transfer of buffer->NumberOfBytesToTransfer bytes. True when it completed at once
    // (status 0) or is pending (status Pending); false with the status stored otherwise.
    bool Read(CUsbIoBuffer* buffer);
    bool Write(CUsbIoBuffer* buffer);
    // Makes one pending transfer of this pipe end soon (it still completes through its event).
    void CancelTransfer(CUsbIoBuffer* buffer);

    // Status of the buffer's transfer: at once when it has ended; otherwise waits up to
    // timeoutMs (< 0: for ever) for it, or for `extra` (ExtraEvent). A time-out gives Timeout
    // and leaves the transfer pending, so a later wait continues the same transfer.
    USBIO_STATUS WaitForCompletion(CUsbIoBuffer* buffer, int timeoutMs = -1, TransferEvent* extra = nullptr);

    std::uint8_t Endpoint() const { return m_boundEndpoint; }
    // Every IN transfer whose data reached the host before this time has completed, or is
    // completing (see UsbDeviceHandle::CompletedUpTo); the wall's clock when not open.
    std::chrono::steady_clock::time_point CompletedUpTo() const;

    ~CUsbIoPipe() override;

protected:
    // A transfer of this pipe has ended, on the thread that ended it (the backend's), just
    // before its waiter is woken.
    virtual void TransferEnded(CUsbIoBuffer* buffer, USBIO_STATUS status) {}

private:
    bool Submit(CUsbIoBuffer* buffer, bool in);
    void Finished(CUsbIoBuffer* buffer);

    // Recursive: a backend may complete a transfer inside Cancel.
    std::recursive_mutex m_flightLock;
    std::vector<CUsbIoBuffer*> m_inFlight;   // transfers started and not yet completed
    std::vector<CUsbIoBuffer*> m_cancelWhenSubmitted; // cancelled while being submitted
    std::uint64_t m_aborts = 0;              // AbortPipe calls so far
};
