#include "FakeWire.h"

#include "WindowMessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <deque>
#include <mutex>
#include <utility>

namespace {
std::mutex g_mutex;
std::deque<std::uint64_t> g_owed;
std::uint64_t g_last = 0;

// Hands out the replies posted to it in the order they were posted, each under its word's
// number, to the view it was meant for: the frame's part for tests without one.
class ReplyRelay : public QObject, public CMessageTarget
{
public:
    void Add(QObject* view, std::uint64_t number)
    {
        std::lock_guard lock(m_mutex);
        m_pending.emplace_back(view, number);
    }
    LRESULT WindowProc(UINT, WPARAM wParam, LPARAM lParam) override
    {
        std::pair<QPointer<QObject>, std::uint64_t> next;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                return 0;
            next = m_pending.front();
            m_pending.pop_front();
        }
        const auto* bits = reinterpret_cast<const std::uint8_t*>(lParam);
        FakeWire::ReplyTo(next.second, bits, wParam & 0xFF, [&] {
            if (next.first)
                SendMessage(next.first, WM_SPI_DATA, wParam, lParam);
        });
        return 0;
    }

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QObject::event(e); }

private:
    std::mutex m_mutex;
    std::deque<std::pair<QPointer<QObject>, std::uint64_t>> m_pending;
};

ReplyRelay& Relay()
{
    static ReplyRelay* relay = [] {
        auto* r = new ReplyRelay;
        r->moveToThread(QCoreApplication::instance()->thread());
        return r;
    }();
    return *relay;
}

// Numbers run on from test to test, as on the program's wire: a sender's entry of an earlier
// test can never take a later test's reply.
std::uint64_t PopOldest()
{
    std::lock_guard lock(g_mutex);
    if (g_owed.empty())
        return 0;
    const std::uint64_t number = g_owed.front();
    g_owed.pop_front();
    return number;
}
// The reply to word `number` has come: no word up to it is owed any more.
void AnsweredUpTo(std::uint64_t number)
{
    std::lock_guard lock(g_mutex);
    while (!g_owed.empty() && g_owed.front() <= number)
        g_owed.pop_front();
}
} // namespace

std::uint64_t FakeWire::Send(bool written)
{
    const WireLedger::Claim claim = WireLedger::TakeClaim();
    if (!written)
        return 0;
    // Bound before the number can be answered, as the transport binds it before the write.
    std::lock_guard lock(g_mutex);
    const std::uint64_t number = ++g_last;
    WireLedger::Instance().Bind(claim, number);
    g_owed.push_back(number);
    return number;
}

void FakeWire::Reply(const std::uint8_t* bits, std::size_t count, const std::function<void()>& deliver)
{
    ReplyTo(PopOldest(), bits, count, deliver);
}

void FakeWire::ReplyTo(std::uint64_t number, const std::uint8_t* bits, std::size_t count,
                       const std::function<void()>& deliver, bool intact)
{
    AnsweredUpTo(number);
    WireLedger::Dispatch dispatch(number, intact);
    if (deliver)
        deliver();
    dispatch.Finish(bits, count);
}

LRESULT FakeWire::Deliver(QObject* view, WPARAM wParam, const void* data, std::size_t size)
{
    const bool reply = wParam < 0x10000 && (wParam & 0xFF) != 0;
    if (view && view->thread() != QThread::currentThread()) {
        const QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
        if (reply)
            PostReply(view, PopOldest(), wParam, bytes);
        else
            PostMessageData(view, WM_SPI_DATA, wParam, bytes);
        return 0;
    }
    LRESULT result = 0;
    const auto deliver = [&] { result = SendMessageData(view, WM_SPI_DATA, wParam, data, size); };
    if (reply)
        Reply(static_cast<const std::uint8_t*>(data), wParam & 0xFF, deliver);
    else
        deliver();
    return result;
}

void FakeWire::PostReply(QObject* view, std::uint64_t number, std::size_t count, QByteArray bits)
{
    AnsweredUpTo(number);
    // Added and posted under one lock, so that posts of several threads stay paired.
    static std::mutex postLock;
    std::lock_guard lock(postLock);
    Relay().Add(view, number);
    PostMessageData(&Relay(), WM_SPI_DATA, WPARAM(count), std::move(bits));
}

void FakeWire::Drop()
{
    PopOldest();
}

void FakeWire::Lose(std::uint64_t number)
{
    // As the transport settles a word it found lost: a dispatch that hands out no reply. The word
    // stays owed here, so that a reply still coming for it answers it (and finds nobody waiting),
    // never the word after it.
    WireLedger::Dispatch lost(0, true, number);
}

std::size_t FakeWire::Owed()
{
    std::lock_guard lock(g_mutex);
    return g_owed.size();
}

std::uint64_t FakeWire::LastNumber()
{
    std::lock_guard lock(g_mutex);
    return g_last;
}

void FakeWire::Reset()
{
    // Made here, on the interface thread at a test's start, rather than by the first post,
    // which may come from a worker.
    Relay();
    std::lock_guard lock(g_mutex);
    g_owed.clear();
}
