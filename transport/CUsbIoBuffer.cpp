/*
 * Builds transfer buffers that either own a zeroed block, released by the destructor, or point
 * into a block owned elsewhere.
 */
#include "CUsbIoBuffer.h"

CUsbIoBuffer::CUsbIoBuffer() = default;

CUsbIoBuffer::CUsbIoBuffer(std::uint32_t size)
    : m_data(size ? new std::uint8_t[size]() : nullptr), m_size(size), m_ownsData(true)
{
    NumberOfBytesToTransfer = size;
}

CUsbIoBuffer::CUsbIoBuffer(std::uint8_t* data, std::uint32_t size) : m_data(data), m_size(size)
{
    NumberOfBytesToTransfer = size;
}

CUsbIoBuffer::~CUsbIoBuffer()
{
    if (m_ownsData)
        delete[] m_data;
}
