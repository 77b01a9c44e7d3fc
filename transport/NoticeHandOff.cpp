#include "NoticeHandOff.h"

#include <cstring>

NoticeHandOff& NoticeHandOff::instance()
{
    static NoticeHandOff handOff;
    return handOff;
}

void NoticeHandOff::Hold(QObject* target, WPARAM wParam, const std::uint8_t* bits, std::size_t count)
{
    std::lock_guard lock(m_lock);
    PostHeldLocked();
    if (!bits || count > m_bits.size()) {
        // Nothing to copy, or more than is held here: it goes at once.
        PostMessageData(target, WM_SPI_WORD_SENT, wParam, bits, count);
        return;
    }
    m_target = target;
    m_wParam = wParam;
    m_count = count;
    if (count)
        std::memcpy(m_bits.data(), bits, count);
    m_held = true;
}

void NoticeHandOff::WriteEnded()
{
    std::lock_guard lock(m_lock);
    if (m_repliesComing == 0)
        PostHeldLocked();
}

void NoticeHandOff::ReplyComing()
{
    ++m_repliesComing;
}

void NoticeHandOff::ReplyTakenLocked()
{
    int coming = m_repliesComing.load();
    while (coming > 0 && !m_repliesComing.compare_exchange_weak(coming, coming - 1)) {
    }
    PostHeldLocked();
}

void NoticeHandOff::ReaderStopped()
{
    std::lock_guard lock(m_lock);
    m_repliesComing = 0;
    PostHeldLocked();
}

void NoticeHandOff::PostHeldLocked()
{
    if (!m_held)
        return;
    m_held = false;
    if (QObject* target = m_target.data())
        PostMessageData(target, WM_SPI_WORD_SENT, m_wParam, m_bits.data(), m_count);
    m_target = nullptr;
}
