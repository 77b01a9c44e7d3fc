#pragma once

#include "CUsbIoBufferPool.h"
#include "CUsbIoPipe.h"

#include <atomic>
#include <memory>
#include <thread>

// A pipe with a worker thread that keeps transfers pending from a buffer pool.
class CUsbIoThread : public CUsbIoPipe
{
public:
    CUsbIoThread();
    ~CUsbIoThread() override;

    bool AllocateBuffers(std::uint32_t size, std::uint32_t count);
    void FreeBuffers();
    // False when a thread is already running.
    bool StartThread(std::uint32_t maxErrorCount = 3);
    // Stops and joins the thread; true when it ended normally or none ran.
    bool ShutdownThread();
    bool ThreadRunning() const;

    int ThreadPriority = 2;   // kept; raising a thread's priority needs privileges here

protected:
    virtual void ProcessData(CUsbIoBuffer* buffer);
    virtual void PrepareBuffer(CUsbIoBuffer* buffer);
    virtual void OnBufferError(CUsbIoBuffer* buffer);
    virtual void OnThreadExit();
    virtual void TransferLoop() = 0;
    virtual void AbortTransfers() = 0;

    void AppendPending(CUsbIoBuffer* buffer);
    CUsbIoBuffer* TakeOldestPending();
    // Waits for the oldest pending transfer and takes it off the list, counting failures in
    // `errors` (a powered-down device does not count, a success resets the count). Null when
    // the stop event ended the wait: the caller leaves its loop and DrainPending collects it.
    CUsbIoBuffer* TakeCompletedOldest(std::uint32_t& errors);
    // Aborts the pipe and returns every still pending buffer to the pool once it completed.
    void DrainPending();

    CUsbIoBufferPool m_bufferPool;
    std::atomic<bool> m_terminateFlag{false};
    // Set together with the stop flag so that a wait for a transfer ends at once.
    TransferEvent m_stopEvent;
    std::uint32_t m_maxErrorCount = 3;
    CUsbIoBuffer* m_pendingHead = nullptr;
    CUsbIoBuffer* m_pendingTail = nullptr;

private:
    void ThreadEntry();
    std::mutex m_threadLock;
    std::unique_ptr<std::thread> m_thread;
    std::atomic<bool> m_running{false};
};

// Keeps reads pending; after more than maxErrorCount failed reads in a row it ends.
class CUsbIoReader : public CUsbIoThread
{
protected:
    void TransferLoop() override;
    void AbortTransfers() override;
    // Set when the loop ended because of errors (not a shutdown).
    std::atomic<bool> m_endedByErrors{false};
};

// Writes what PrepareBuffer fills until a buffer carries the end flag. The dongle's writer
// uses the pipe only; its thread is never started.
class CUsbIoWriter : public CUsbIoThread
{
protected:
    void TransferLoop() override;
    void AbortTransfers() override;
};
