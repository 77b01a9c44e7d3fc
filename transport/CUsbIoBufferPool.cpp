/*
 * Carves one zeroed block into equal buffers and keeps the free ones on a stack linked through
 * Next, so Get and Put only relink pointers under one mutex.
 */
#include "CUsbIoBufferPool.h"

#include <new>

CUsbIoBufferPool::~CUsbIoBufferPool()
{
    Free();
}

bool CUsbIoBufferPool::Allocate(std::uint32_t size, std::uint32_t count)
{
    std::lock_guard lock(m_lock);
    if (!m_buffers.empty() || count == 0)
        return false;
    // The size is widened to size_t before multiplying, and nothrow turns a failed allocation into
    // a false result.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[std::size_t(size) * count]());
    if (!block)
        return false;
    m_block = std::move(block);
    m_buffers.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        m_buffers.push_back(std::make_unique<CUsbIoBuffer>(m_block.get() + std::size_t(i) * size, size));
        CUsbIoBuffer* buffer = m_buffers.back().get();
        buffer->Next = m_head;
        m_head = buffer;
    }
    m_count = count;
    return true;
}

void CUsbIoBufferPool::Free()
{
    std::lock_guard lock(m_lock);
    m_head = nullptr;
    m_count = 0;
    m_buffers.clear();
    m_block.reset();
}

CUsbIoBuffer* CUsbIoBufferPool::Get()
{
    std::lock_guard lock(m_lock);
    CUsbIoBuffer* buffer = m_head;
    if (buffer) {
        m_head = buffer->Next;
        buffer->Next = nullptr;
        --m_count;
    }
    return buffer;
}

void CUsbIoBufferPool::Put(CUsbIoBuffer* buffer)
{
    if (!buffer)
        return;
    std::lock_guard lock(m_lock);
    // A returned buffer goes on top, so the buffer put last is handed out next.
    buffer->Next = m_head;
    m_head = buffer;
    ++m_count;
}
