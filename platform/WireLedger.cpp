/*
 * Keeps the one ledger that ties each claimed SPI word to its sender. A sender arms a per-thread
 * claim and a live entry under its key. The host takes the claim, and the transport queues it,
 * binds it to a wire number or reports it failed. Each reply is handed out inside a Dispatch,
 * which declares earlier bound words lost and holds its own sender until Finish. Sender callbacks
 * run under m_mutex; the actions they return run after it is released.
 */
#include "WireLedger.h"

#include <algorithm>
#include <utility>

namespace {
// The claim of the word a sender is about to hand the host, per thread: every sender sends from
// the thread it claims on.
thread_local WireLedger::Claim t_claim;

void RunAll(const std::vector<WireLedger::Action>& actions, const std::uint8_t* bits, std::size_t count)
{
    for (const WireLedger::Action& action : actions) {
        if (action)
            action(bits, count);
    }
}
} // namespace

WireLedger& WireLedger::Instance()
{
    static WireLedger ledger;
    return ledger;
}

void WireLedger::Register(Sender* sender)
{
    m_senders.insert(sender);
}

void WireLedger::Unregister(Sender* sender)
{
    m_senders.erase(sender);
    // Its words still on the wire are given up: nobody waits for them any more.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it->second.sender != sender) {
            ++it;
            continue;
        }
        GiveUp(it->second.number);
        it = m_live.erase(it);
    }
    std::erase_if(m_bound, [sender](const auto& bound) { return bound.second.sender == sender; });
    // A Dispatch still holding this sender forgets it, so its Finish tells nobody.
    for (Dispatch* d : m_dispatches) {
        if (d->m_sender == sender)
            d->m_sender = nullptr;
    }
    if (t_claim.sender == sender)
        t_claim = {};
}

void WireLedger::Arm(Sender* sender, Key key, std::chrono::milliseconds bound, TurnRule turn)
{
    // The live entry starts unbound, and the claim replaces any claim this thread held before.
    m_live[key] = {sender, 0};
    t_claim = {sender, key, bound, turn};
}

void WireLedger::Disarm(const Sender* sender, Key key)
{
    // Only this thread's claim is cleared; the live entry made by Arm stays until Erase.
    if (t_claim.sender == sender && t_claim.key == key)
        t_claim = {};
}

void WireLedger::Erase(Key key)
{
    // Keys are unique: a claim of this thread for the entry is no more.
    if (t_claim.key == key)
        t_claim = {};
    const auto it = m_live.find(key);
    if (it == m_live.end())
        return;
    const Number number = it->second.number;
    m_live.erase(it);
    // An unbound entry has no word on the wire, so nothing is given up.
    if (number == 0)
        return;
    m_bound.erase(number);
    GiveUp(number);
}

void WireLedger::GiveUp(Number number)
{
    if (number != 0 && m_giveUp)
        m_giveUp(number);
}

void WireLedger::SetGiveUpHandler(GiveUpHandler handler)
{
    // Takes m_mutex itself, unlike the sender-side members, so it must not be called with Mutex()
    // held.
    std::lock_guard lock(m_mutex);
    m_giveUp = std::move(handler);
}

void WireLedger::Over(Key key)
{
    m_live.erase(key);
}

WireLedger::Dispatch* WireLedger::CurrentDispatch() const
{
    const std::thread::id self = std::this_thread::get_id();
    // Searched from the innermost scope outward and only among this thread's, so a nested Dispatch
    // shadows the one it runs inside.
    for (auto it = m_dispatches.rbegin(); it != m_dispatches.rend(); ++it) {
        if ((*it)->m_thread == self)
            return *it;
    }
    return nullptr;
}

WireLedger::Whose WireLedger::TakeCurrent(Sender* sender, Key* key)
{
    Dispatch* d = CurrentDispatch();
    if (!d || d->m_number == 0)
        return Whose::Nobody;
    // Also Other once the sender has taken the reply or been unregistered, since m_sender is then
    // null.
    if (d->m_sender != sender)
        return Whose::Other;
    // Clearing m_sender keeps Finish from giving the sender this reply a second time.
    d->m_sender = nullptr;
    if (key)
        *key = d->m_key;
    return Whose::Mine;
}

WireLedger::Claim WireLedger::TakeClaim()
{
    // Reading the claim clears it, so a send started later on this thread cannot take the same
    // claim.
    return std::exchange(t_claim, Claim{});
}

void WireLedger::Bind(const Claim& claim, Number number)
{
    if (!claim || number == 0)
        return;
    // The transport calls this without Mutex() held, so it locks m_mutex here.
    std::lock_guard lock(m_mutex);
    // An entry withdrawn or given up meanwhile (or whose sender went away) waits for nothing.
    const auto it = m_live.find(claim.key);
    // The claim binds only if its entry is still live, still this sender's and not yet bound.
    if (it == m_live.end() || it->second.sender != claim.sender || it->second.number != 0)
        return;
    it->second.number = number;
    m_bound[number] = {claim.sender, claim.key};
    claim.sender->Written(claim.key);
}

void WireLedger::Queue(const Claim& claim)
{
    if (!claim)
        return;
    std::lock_guard lock(m_mutex);
    const auto it = m_live.find(claim.key);
    if (it != m_live.end() && it->second.sender == claim.sender && it->second.number == 0)
        claim.sender->Queued(claim.key);
}

void WireLedger::Failed(const Claim& claim)
{
    if (!claim)
        return;
    // The Lost action is captured under the lock and run after it, with no bits.
    Action action;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_live.find(claim.key);
        if (it == m_live.end() || it->second.sender != claim.sender)
            return;
        // A bound word also leaves m_bound, so no later Dispatch reports it lost a second time.
        if (it->second.number != 0)
            m_bound.erase(it->second.number);
        m_live.erase(it);
        action = claim.sender->Lost(claim.key);
    }
    if (action)
        action(nullptr, 0);
}

void WireLedger::Unbind(Number number)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_bound.find(number);
    if (it == m_bound.end())
        return;
    // The entry stays live but unbound, and no sender is told.
    if (const auto live = m_live.find(it->second.key); live != m_live.end())
        live->second.number = 0;
    m_bound.erase(it);
}

std::size_t WireLedger::Size()
{
    std::lock_guard lock(m_mutex);
    return m_bound.size();
}

WireLedger::Key WireLedger::LastKey()
{
    std::lock_guard lock(m_mutex);
    return m_lastKey;
}

bool WireLedger::OverUpTo(Key key)
{
    std::lock_guard lock(m_mutex);
    // m_live is ordered by key, so its smallest key settles the question: with live keys 5 and 9,
    // OverUpTo(4) is true and OverUpTo(5) false.
    return m_live.empty() || m_live.begin()->first > key;
}

// ---- Dispatch ---------------------------------------------------------------------------------

WireLedger::Dispatch::Dispatch(Number number, bool intact, Number settled)
    : m_number(number), m_thread(std::this_thread::get_id())
{
    WireLedger& ledger = Instance();
    std::vector<Action> lost;
    {
        std::lock_guard lock(ledger.m_mutex);
        // The dongle answers in order: a word before this one whose reply has not come lost it,
        // and so did every word the transport settled as this reply came.
        const Number lostBelow = std::max(number, settled == 0 ? 0 : settled + 1);
        if (lostBelow != 0) {
            for (auto it = ledger.m_bound.begin(); it != ledger.m_bound.end() && it->first < lostBelow;) {
                if (it->first == number) {
                    ++it;
                    continue;
                }
                // Over drops the live entry without giving the word up, since a later reply
                // already passed it.
                ledger.Over(it->second.key);
                lost.push_back(it->second.sender->Lost(it->second.key));
                it = ledger.m_bound.erase(it);
            }
        }
        if (number != 0) {
            if (const auto it = ledger.m_bound.find(number); it != ledger.m_bound.end()) {
                ledger.Over(it->second.key);
                if (intact) {
                    // Kept for Finish, which gives the reply to this sender unless a view takes it
                    // first.
                    m_sender = it->second.sender;
                    m_key = it->second.key;
                } else {
                    lost.push_back(it->second.sender->Broken(it->second.key));
                }
                ledger.m_bound.erase(it);
            }
        }
        // Pushed last, so CurrentDispatch finds this thread's innermost scope.
        ledger.m_dispatches.push_back(this);
    }
    // The actions of lost entries run after the lock is released, each with null bits.
    RunAll(lost, nullptr, 0);
}

void WireLedger::Dispatch::Finish(const std::uint8_t* bits, std::size_t count)
{
    // Finish runs at most once, so the destructor's call after an explicit Finish does nothing.
    if (m_finished)
        return;
    m_finished = true;
    WireLedger& ledger = Instance();
    Action action;
    {
        std::lock_guard lock(ledger.m_mutex);
        // The scope leaves the stack before its sender is told, so TakeCurrent no longer sees this
        // reply.
        std::erase(ledger.m_dispatches, this);
        if (m_sender)
            action = bits ? m_sender->Answered(m_key) : m_sender->Lost(m_key);
        m_sender = nullptr;
    }
    if (action)
        action(bits, bits ? count : 0);
}

WireLedger::Dispatch::~Dispatch()
{
    Finish(nullptr, 0);
}
