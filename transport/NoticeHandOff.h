#pragma once

#include "WindowMessage.h"

#include <QPointer>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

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

    // Holds the notice (WM_SPI_WORD_SENT, wParam, a copy of the bits) for `target`, behind any
    // still held.
    void Hold(QObject* target, WPARAM wParam, const std::uint8_t* bits, std::size_t count);
    // The writer, once the word's write has ended: the notices held go now unless a reply is
    // on its way, which then takes them along.
    void WriteEnded();
    // The reader: a read has completed and will be handed over (called on the completing
    // thread), then, on the reader thread, its hand-over: the notices held, if any, are posted
    // first and `post` (the reply) right after them.
    void ReplyComing();
    template <typename Post>
    void PostReply(Post&& post)
    {
        std::unique_lock lock(m_lock);
        ReplyTaken();
        PostInTurn(lock, post);
    }
    // The reader stopped: completed reads it did not hand over never come.
    void ReaderStopped();

private:
    struct Notice
    {
        QPointer<QObject> target;
        WPARAM wParam = 0;
        std::size_t count = 0;
        std::array<std::uint8_t, WindowMessage::kInlineBytes> bits{};
    };
    using Notices = std::vector<Notice>;
    // Whatever is posted is decided under m_lock and posted under m_postLock, which is taken
    // before m_lock is let go: the posts keep the order of the decisions. A post may have to
    // wake the interface thread, which is slow where idle processors sleep, so no writer waits
    // for one: a notice is only held, and one whose write ended while another thread posts is
    // left to that thread, which posts it once it is done.
    void ReplyTaken();
    // The notices held, taken into `into` (emptied first) to be posted.
    void TakeHeldLocked(Notices& into);
    // Notices on their way out, one list for each thread, kept to reuse its room.
    static Notices& Taken();
    static void PostNotices(Notices& notices);
    // With m_lock held in `lock`: takes the turn to post, after every thread that took it
    // before, posts the notices held and lets m_lock go.
    void StartPosting(std::unique_lock<std::mutex>& lock);
    // Gives the turn back; notices left to the posting threads go once the last of them is done.
    void EndPosting(std::unique_lock<std::mutex>& lock);
    // With m_lock held in `lock`: posts the notices held, and then what `more` posts, after
    // everything decided before; lets m_lock go.
    template <typename More>
    void PostInTurn(std::unique_lock<std::mutex>& lock, More&& more)
    {
        StartPosting(lock);
        more();
        EndPosting(lock);
    }

    std::mutex m_lock;
    std::mutex m_postLock; // taken under m_lock
    int m_posters = 0;     // threads posting or about to, under m_lock
    bool m_heldForPosters = false; // the notices held go once they are done
    std::atomic<int> m_repliesComing{0}; // counted without the lock, on the completing thread
    Notices m_held;
};
