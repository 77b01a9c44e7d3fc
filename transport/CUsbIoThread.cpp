/*
 * Runs a transfer loop on its own thread over the buffer pool: each free buffer is prepared,
 * started and appended to a first-in first-out pending list, then the oldest is waited for,
 * processed and returned to the pool. Shutdown sets the terminate flag and stop event and aborts
 * the pipe so a waiting loop wakes, and DrainPending collects every remaining transfer before the
 * loop returns.
 */
#include "CUsbIoThread.h"

#include <cstring>

CUsbIoThread::CUsbIoThread() = default;

CUsbIoThread::~CUsbIoThread()
{
    // Derived parts are gone by now; a thread still running would call into them. Owners shut
    // the thread down first; this only joins what is left.
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard lock(m_threadLock);
        thread = std::move(m_thread);
    }
    if (thread && thread->joinable()) {
        m_terminateFlag = true;
        m_stopEvent.Set();
        thread->join();
    }
}

bool CUsbIoThread::AllocateBuffers(std::uint32_t size, std::uint32_t count)
{
    return m_bufferPool.Allocate(size, count);
}

void CUsbIoThread::FreeBuffers()
{
    m_bufferPool.Free();
}

bool CUsbIoThread::StartThread(std::uint32_t maxErrorCount)
{
    std::lock_guard lock(m_threadLock);
    if (m_running)
        return false;
    if (m_thread && m_thread->joinable()) {
        // A thread that ended by itself is still to be joined before a new one starts.
        m_thread->join();
    }
    m_thread.reset();
    m_maxErrorCount = maxErrorCount;
    m_terminateFlag = false;
    m_stopEvent.Reset();
    // m_running is set before the thread exists, so a second StartThread sees it at once; a failed
    // thread creation clears it again.
    m_running = true;
    try {
        m_thread = std::make_unique<std::thread>([this] { ThreadEntry(); });
    } catch (...) {
        m_running = false;
        return false;
    }
    return true;
}

void CUsbIoThread::ThreadEntry()
{
    // ThreadPriority is kept but not applied: raising it needs privileges on Linux.
    TransferLoop();
    OnThreadExit();
    // Cleared only after OnThreadExit, so ThreadRunning stays true until the hook has run.
    m_running = false;
}

bool CUsbIoThread::ShutdownThread()
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard lock(m_threadLock);
        thread = std::move(m_thread);
    }
    if (!thread)
        return true;
    m_terminateFlag = true;
    m_stopEvent.Set();
    AbortTransfers();
    if (thread->get_id() == std::this_thread::get_id()) {
        // Asked from inside the loop (a handler called directly): it ends when it returns.
        thread->detach();
        return false;
    }
    if (thread->joinable())
        thread->join();
    return true;
}

bool CUsbIoThread::ThreadRunning() const
{
    return m_running;
}

void CUsbIoThread::ProcessData(CUsbIoBuffer*) {}

void CUsbIoThread::PrepareBuffer(CUsbIoBuffer* buffer)
{
    // The full size is requested; a buffer with no data gets a request of zero, which ends the
    // loop's round of starts.
    if (buffer->Buffer())
        std::memset(buffer->Buffer(), 0, buffer->Size());
    buffer->NumberOfBytesToTransfer = buffer->Size();
    buffer->BytesTransferred = 0;
}

void CUsbIoThread::OnBufferError(CUsbIoBuffer*) {}
void CUsbIoThread::OnThreadExit() {}

void CUsbIoThread::AppendPending(CUsbIoBuffer* buffer)
{
    buffer->Next = nullptr;
    if (m_pendingTail)
        m_pendingTail->Next = buffer;
    else
        m_pendingHead = buffer;
    m_pendingTail = buffer;
}

CUsbIoBuffer* CUsbIoThread::TakeOldestPending()
{
    CUsbIoBuffer* buffer = m_pendingHead;
    if (buffer) {
        m_pendingHead = buffer->Next;
        // Emptying the list clears the tail too, else AppendPending would link onto a buffer
        // already taken.
        if (!m_pendingHead)
            m_pendingTail = nullptr;
        buffer->Next = nullptr;
    }
    return buffer;
}

void CUsbIoThread::DrainPending()
{
    // Aborting first makes every pending transfer end soon, so the unbounded waits that follow
    // return.
    AbortPipe();
    while (CUsbIoBuffer* buffer = TakeOldestPending()) {
        WaitForCompletion(buffer, -1);
        m_bufferPool.Put(buffer);
    }
}

CUsbIoBuffer* CUsbIoThread::TakeCompletedOldest(std::uint32_t& errors)
{
    CUsbIoBuffer* oldest = m_pendingHead;
    // Only the oldest is waited for, so results are used in submission order: of three pending
    // reads, the second is not processed before the first even if it ended earlier.
    const USBIO_STATUS status = WaitForCompletion(oldest, -1, &m_stopEvent);
    if (status == UsbStatus::ExtraEvent)
        return nullptr;
    if (status != UsbStatus::Success) {
        if (status != UsbStatus::PoweredDown)
            ++errors;
        OnBufferError(oldest);
    } else {
        errors = 0;
    }
    // Taken off only after the wait, so a stop leaves it listed for DrainPending.
    TakeOldestPending();
    return oldest;
}

void CUsbIoReader::TransferLoop()
{
    if (!IsOpen())
        return;
    std::uint32_t errors = 0;
    m_pendingHead = m_pendingTail = nullptr;
    m_endedByErrors = false;

    while (!m_terminateFlag) {
        // With the default of 3, the fourth failure in a row ends the loop.
        if (errors > m_maxErrorCount) {
            m_endedByErrors = true;
            break;
        }
        // Keep every free buffer reading, so no reply is missed while one is processed.
        while (CUsbIoBuffer* buffer = m_bufferPool.Get()) {
            PrepareBuffer(buffer);
            // A buffer flagged finished or asking for nothing goes back to the pool and ends this
            // round of starts; the loop still waits on what is pending.
            if (buffer->OperationFinished || buffer->NumberOfBytesToTransfer == 0) {
                m_bufferPool.Put(buffer);
                break;
            }
            Read(buffer); // a failed start keeps its status and is collected like the others
            AppendPending(buffer);
        }
        if (!m_pendingHead)
            break;
        CUsbIoBuffer* oldest = TakeCompletedOldest(errors);
        if (!oldest)
            break;
        ProcessData(oldest);
        m_bufferPool.Put(oldest);
    }
    DrainPending();
}

void CUsbIoReader::AbortTransfers()
{
    AbortPipe();
}

void CUsbIoWriter::TransferLoop()
{
    if (!IsOpen())
        return;
    std::uint32_t errors = 0;
    m_pendingHead = m_pendingTail = nullptr;
    bool finished = false;
    while (!m_terminateFlag && !finished) {
        if (errors > m_maxErrorCount)
            break;
        while (CUsbIoBuffer* buffer = m_bufferPool.Get()) {
            PrepareBuffer(buffer);
            // The end flag stops the writer for good, while an empty request only ends this round
            // of starts.
            if (buffer->OperationFinished) {
                m_bufferPool.Put(buffer);
                finished = true;
                break;
            }
            if (buffer->NumberOfBytesToTransfer == 0) {
                m_bufferPool.Put(buffer);
                break;
            }
            Write(buffer);
            AppendPending(buffer);
        }
        if (finished)
            break;
        if (!m_pendingHead)
            break;
        CUsbIoBuffer* oldest = TakeCompletedOldest(errors);
        if (!oldest)
            break;
        // Written buffers need no processing and go straight back to the pool for the next
        // PrepareBuffer.
        m_bufferPool.Put(oldest);
    }
    DrainPending();
}

void CUsbIoWriter::AbortTransfers()
{
    AbortPipe();
}
