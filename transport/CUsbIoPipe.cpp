/*
 * Runs reads and writes on the bound endpoint as asynchronous bulk transfers of the shared session
 * and tracks them until they end. Submit arms a completion callback that stores status and length,
 * unlists the buffer through Finished, calls TransferEnded and finally sets the buffer's event;
 * WaitForCompletion then copies the stored results into the buffer. Cancels that arrive while
 * SubmitBulk runs are recorded and carried out by Submit once the transfer is listed.
 */
#include "CUsbIoPipe.h"

#include "CUsbIoBuffer.h"
#include "UsbSession.h"

#include <algorithm>

CUsbIoPipe::~CUsbIoPipe()
{
    // A transfer must never outlive its pipe: cancel and wait for what is still running.
    AbortPipe();
    // AbortPipe only asks for cancellation; the list is copied under the lock because completions
    // remove entries from m_inFlight on the backend's thread during these waits.
    std::vector<CUsbIoBuffer*> running;
    {
        std::lock_guard lock(m_flightLock);
        running = m_inFlight;
    }
    for (CUsbIoBuffer* buffer : running)
        buffer->Event().Wait(-1);
}

USBIO_STATUS CUsbIoPipe::Bind(int index, std::uint8_t endpointAddress, HDEVINFO list, const char* classGuid,
                              bool checkVersion)
{
    if (!IsOpen()) {
        const USBIO_STATUS status = Open(index, list, classGuid, checkVersion);
        if (status != UsbStatus::Success)
            return status;
    }
    return IoctlSync(UsbIoctl::Bind, &endpointAddress, 1, nullptr, 0, nullptr);
}

USBIO_STATUS CUsbIoPipe::Unbind()
{
    return IoctlSync(UsbIoctl::Unbind, nullptr, 0, nullptr, 0, nullptr);
}

USBIO_STATUS CUsbIoPipe::AbortPipe()
{
    auto s = session();
    std::lock_guard lock(m_flightLock);
    ++m_aborts; // a transfer being submitted right now is cancelled by its submitter
    if (!s)
        return m_inFlight.empty() ? UsbStatus::DeviceNotOpen : UsbStatus::Success;
    // A copy is walked and each entry checked again, since Cancel may complete a transfer at once
    // and Finished then removes it from m_inFlight on this thread, which the recursive lock
    // allows.
    const std::vector<CUsbIoBuffer*> running = m_inFlight;
    for (CUsbIoBuffer* buffer : running)
        if (std::find(m_inFlight.begin(), m_inFlight.end(), buffer) != m_inFlight.end())
            s->Handle().Cancel(buffer->Transfer());
    return UsbStatus::Success;
}

void CUsbIoPipe::CancelTransfer(CUsbIoBuffer* buffer)
{
    auto s = session();
    std::lock_guard lock(m_flightLock);
    // A listed transfer is cancelled directly; one marked in flight but not yet listed is inside
    // SubmitBulk, so the request is queued for Submit to carry out; any other buffer is left
    // alone.
    if (s && std::find(m_inFlight.begin(), m_inFlight.end(), buffer) != m_inFlight.end())
        s->Handle().Cancel(buffer->Transfer());
    else if (buffer->m_inFlight)
        m_cancelWhenSubmitted.push_back(buffer); // being submitted: cancelled right after
}

bool CUsbIoPipe::Read(CUsbIoBuffer* buffer)
{
    return Submit(buffer, true);
}

bool CUsbIoPipe::Write(CUsbIoBuffer* buffer)
{
    return Submit(buffer, false);
}

void CUsbIoPipe::Finished(CUsbIoBuffer* buffer)
{
    std::lock_guard lock(m_flightLock);
    m_inFlight.erase(std::remove(m_inFlight.begin(), m_inFlight.end(), buffer), m_inFlight.end());
    m_cancelWhenSubmitted.erase(std::remove(m_cancelWhenSubmitted.begin(), m_cancelWhenSubmitted.end(), buffer),
                                m_cancelWhenSubmitted.end());
    buffer->m_inFlight = false;
}

bool CUsbIoPipe::Submit(CUsbIoBuffer* buffer, bool in)
{
    auto s = session();
    const std::uint8_t endpoint = m_boundEndpoint;
    if (!s || endpoint == 0) {
        buffer->Status = s ? UsbStatus::NotBound : UsbStatus::DeviceNotOpen;
        return false;
    }
    // Bit 0x80 of an endpoint address marks an IN endpoint: a read needs it set and a write needs
    // it clear, so 0x82 accepts Read and 0x02 accepts Write.
    if (bool(endpoint & 0x80) != in) {
        buffer->Status = 0xE0001010; // wrong direction for this endpoint
        return false;
    }
    if (s->Gone()) {
        buffer->Status = UsbStatus::DeviceRemoved;
        return false;
    }

    UsbBulkTransfer& transfer = buffer->Transfer();
    transfer.endpoint = endpoint;
    transfer.data = buffer->Buffer();
    // The request is bounded by the buffer: asking 4096 bytes of a 512-byte buffer transfers 512.
    transfer.length = std::min(buffer->NumberOfBytesToTransfer, buffer->Size());
    transfer.arrived = {};
    buffer->BytesTransferred = 0;
    // Event reset and Pending status come before submission, because the completion may run on the
    // backend's thread before SubmitBulk returns.
    buffer->Event().Reset();
    buffer->Status = UsbStatus::Pending;
    UsbSession* rawSession = s.get();
    transfer.done = [this, buffer, rawSession](USBIO_STATUS status, std::uint32_t actual) {
        if (status == UsbStatus::DeviceRemoved)
            rawSession->MarkGone();
        buffer->m_completionStatus = status;
        buffer->m_completionLength = actual;
        Finished(buffer);
        TransferEnded(buffer, status);
        // Last: a waiter may release the buffer as soon as this is set.
        buffer->Event().Set();
    };
    // The abort count is noted before submitting: if AbortPipe runs during SubmitBulk, the count
    // differs afterwards and the new transfer is cancelled at once.
    std::uint64_t abortsBefore;
    {
        std::lock_guard lock(m_flightLock);
        buffer->m_inFlight = true;
        abortsBefore = m_aborts;
    }
    // Listed as in flight only once submitted: the backend fills in its own record while it
    // submits, and a cancel must not reach for that record before.
    const USBIO_STATUS status = s->Handle().SubmitBulk(transfer);
    if (status == UsbStatus::Success) {
        std::lock_guard lock(m_flightLock);
        if (buffer->m_inFlight) { // not ended already
            m_inFlight.push_back(buffer);
            const auto asked = std::find(m_cancelWhenSubmitted.begin(), m_cancelWhenSubmitted.end(), buffer);
            if (m_aborts != abortsBefore || asked != m_cancelWhenSubmitted.end()) {
                if (asked != m_cancelWhenSubmitted.end())
                    m_cancelWhenSubmitted.erase(asked);
                s->Handle().Cancel(transfer);
            }
        }
    }
    // A failed start ends the buffer at once: it is unlisted, its status goes straight into Status
    // and its event is set, so a waiter returns without blocking.
    if (status != UsbStatus::Success) {
        Finished(buffer);
        if (status == UsbStatus::DeviceRemoved)
            s->MarkGone();
        buffer->Status = status;
        buffer->Event().Set();
        return false;
    }
    return true;
}

std::chrono::steady_clock::time_point CUsbIoPipe::CompletedUpTo() const
{
    const auto s = session();
    return s ? s->Handle().CompletedUpTo() : std::chrono::steady_clock::now();
}

USBIO_STATUS CUsbIoPipe::WaitForCompletion(CUsbIoBuffer* buffer, int timeoutMs, TransferEvent* extra)
{
    if (buffer->Status != UsbStatus::Pending)
        return buffer->Status;
    if (extra) {
        const int which = TransferEvent::WaitAny(buffer->Event(), *extra, timeoutMs);
        // Index 1 is the extra event and a negative value the time-out; anything else falls
        // through to collect the buffer's result.
        if (which == 1)
            return UsbStatus::ExtraEvent;
        if (which < 0)
            return UsbStatus::Timeout;
    } else if (!buffer->Event().Wait(timeoutMs)) {
        return UsbStatus::Timeout;
    }
    buffer->BytesTransferred = buffer->m_completionLength;
    buffer->Status = buffer->m_completionStatus.load();
    return buffer->Status;
}
