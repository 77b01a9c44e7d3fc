/*
 * Copies small word-sent notices into m_held. The next thread that posts takes the whole list and
 * posts it in order while holding m_postLock; that thread may be a reply, the end of a write, or
 * the reader stopping. m_posters counts threads in their turn, so a write that ends mid-post can
 * leave its notices to them.
 */
#include "NoticeHandOff.h"

#include <cstring>

NoticeHandOff& NoticeHandOff::instance()
{
    static NoticeHandOff handOff;
    return handOff;
}

void NoticeHandOff::Hold(QObject* target, WPARAM wParam, const std::uint8_t* bits, std::size_t count)
{
    std::unique_lock lock(m_lock);
    // Nothing to copy, or more than is held here: it goes at once, after those held.
    if (!bits || count > WindowMessage::kInlineBytes) {
        PostInTurn(lock, [&] { PostMessageData(target, WM_SPI_WORD_SENT, wParam, bits, count); });
        return;
    }
    Notice& notice = m_held.emplace_back();
    notice.target = target;
    notice.wParam = wParam;
    notice.count = count;
    if (count)
        std::memcpy(notice.bits.data(), bits, count);
}

void NoticeHandOff::WriteEnded()
{
    std::unique_lock lock(m_lock);
    if (m_repliesComing != 0 || m_held.empty())
        return;
    if (m_posters > 0) {
        m_heldForPosters = true;
        return;
    }
    PostInTurn(lock, [] {});
}

void NoticeHandOff::ReplyComing()
{
    ++m_repliesComing;
}

void NoticeHandOff::ReplyTaken()
{
    // Decrements without going below zero, since ReaderStopped may reset the count while a
    // completion is still counted.
    int coming = m_repliesComing.load();
    while (coming > 0 && !m_repliesComing.compare_exchange_weak(coming, coming - 1)) {
    }
}

void NoticeHandOff::ReaderStopped()
{
    std::unique_lock lock(m_lock);
    m_repliesComing = 0;
    PostInTurn(lock, [] {});
}

void NoticeHandOff::StartPosting(std::unique_lock<std::mutex>& lock)
{
    Notices& held = Taken();
    TakeHeldLocked(held);
    ++m_posters;
    m_postLock.lock();
    lock.unlock();
    PostNotices(held);
}

void NoticeHandOff::EndPosting(std::unique_lock<std::mutex>& lock)
{
    for (;;) {
        m_postLock.unlock();
        lock.lock();
        --m_posters;
        // Loops only when notices were left to posters and this thread was the last of them; it
        // then takes the turn again and posts them itself.
        if (!m_heldForPosters || m_posters != 0 || m_held.empty())
            break;
        StartPosting(lock);
    }
    lock.unlock();
}

void NoticeHandOff::TakeHeldLocked(Notices& into)
{
    into.clear();
    into.swap(m_held);
    m_heldForPosters = false;
}

NoticeHandOff::Notices& NoticeHandOff::Taken()
{
    // One list per thread, reused without locking while other threads fill m_held.
    thread_local Notices taken;
    return taken;
}

void NoticeHandOff::PostNotices(Notices& notices)
{
    for (const Notice& notice : notices)
        if (QObject* target = notice.target.data())
            PostMessageData(target, WM_SPI_WORD_SENT, notice.wParam, notice.bits.data(), notice.count);
    notices.clear();
}
