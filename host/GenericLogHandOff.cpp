/*
 * Passes lines from a worker thread to the interface thread through two byte buffers. add()
 * appends each line under the mutex to m_waiting, as an int length and then its bytes. takeAll()
 * swaps the buffers under the lock and walks m_taking outside it, so add() waits only for the
 * swap, never for the handling.
 */
#include "GenericLogHandOff.h"

#include <QByteArray>

#include <cstring>

bool GenericLogHandOff::add(const QString& line)
{
    const QByteArray text = line.toUtf8();
    return add(text.constData(), int(text.size()));
}

bool GenericLogHandOff::add(const char* text, int length)
{
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_waiting.empty();
    const std::size_t at = m_waiting.size();
    m_waiting.resize(at + sizeof length + std::size_t(length));
    // memcpy, since the length lands at any byte offset, not aligned for an int.
    std::memcpy(m_waiting.data() + at, &length, sizeof length);
    std::memcpy(m_waiting.data() + at + sizeof length, text, std::size_t(length));
    return wasEmpty;
}

void GenericLogHandOff::takeAll(const std::function<void(const char* text, int length)>& take)
{
    {
        std::lock_guard lock(m_mutex);
        // m_taking is used outside the lock, so takeAll() must not run on two threads at once.
        m_taking.swap(m_waiting);
    }
    for (std::size_t at = 0; at < m_taking.size();) {
        int length = 0;
        std::memcpy(&length, m_taking.data() + at, sizeof length);
        at += sizeof length;
        take(m_taking.data() + at, length);
        at += std::size_t(length);
    }
    // Both buffers keep their room for the next lines.
    m_taking.clear();
}

void GenericLogHandOff::clear()
{
    std::lock_guard lock(m_mutex);
    m_waiting.clear();
}

bool GenericLogHandOff::empty() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting.empty();
}
