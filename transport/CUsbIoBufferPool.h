#pragma once

#include "CUsbIoBuffer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A fixed set of transfer buffers over one data block, made once per connection.
class CUsbIoBufferPool
{
public:
    CUsbIoBufferPool() = default;
    ~CUsbIoBufferPool();
    CUsbIoBufferPool(const CUsbIoBufferPool&) = delete;
    CUsbIoBufferPool& operator=(const CUsbIoBufferPool&) = delete;

    // Only when the pool is empty; false otherwise (the existing buffers stay).
    bool Allocate(std::uint32_t size, std::uint32_t count);
    void Free();
    CUsbIoBuffer* Get();      // null when every buffer is taken
    void Put(CUsbIoBuffer* buffer);
    std::uint32_t CurrentCount() const { return m_count; }

private:
    mutable std::mutex m_lock;
    CUsbIoBuffer* m_head = nullptr;
    std::uint32_t m_count = 0;
    std::vector<std::unique_ptr<CUsbIoBuffer>> m_buffers;
    std::unique_ptr<std::uint8_t[]> m_block;
};
