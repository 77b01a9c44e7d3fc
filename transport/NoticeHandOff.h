#pragma once

#include "WindowMessage.h"

#include <QPointer>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class QObject;

// A word-sent notice from a worker thread waits here for the next of two moments: the reader
// posting a reply (the notice goes first, so the interface thread is woken once for both) or
// the end of the word's write when no reply is on its way then (it goes alone). Either way it
// is posted before any reply that reaches the frame after it, so a word is always shown as
// sent before its reply.
class NoticeHandOff
{
public:
    static NoticeHandOff& instance();

    // Holds the notice (WM_SPI_WORD_SENT, wParam, a copy of the bits) for `target`; a notice
    // still held from another thread is posted first.
    void Hold(QObject* target, WPARAM wParam, const std::uint8_t* bits, std::size_t count);
    // The writer, once the word's write has ended: the notice goes now unless a reply is on
    // its way, which then takes it along.
    void WriteEnded();
    // The reader: a read has completed and will be handed over (called on the completing
    // thread), then, on the reader thread, its hand-over: the held notice, if any, is posted
    // first and `post` (the reply) right after it under the same lock.
    void ReplyComing();
    template <typename Post>
    void PostReply(Post&& post)
    {
        std::lock_guard lock(m_lock);
        ReplyTakenLocked();
        post();
    }
    // The reader stopped: completed reads it did not hand over never come.
    void ReaderStopped();

private:
    void PostHeldLocked();
    void ReplyTakenLocked();

    std::mutex m_lock;
    bool m_held = false;
    std::atomic<int> m_repliesComing{0}; // counted without the lock, on the completing thread
    QPointer<QObject> m_target;
    WPARAM m_wParam = 0;
    std::size_t m_count = 0;
    std::array<std::uint8_t, WindowMessage::kInlineBytes> m_bits{};
};
