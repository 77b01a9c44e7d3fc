#include "OwedWords.h"

#include "AnswerTag.h"

#include <algorithm>

OwedWords::OwedWords(Clock now, std::uint64_t lastNumber)
    : m_lastNumber(lastNumber), m_lastWritten(lastNumber),
      m_now(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

// ---- The turnstile ---------------------------------------------------------------------------

OwedWords::Turn::Turn(OwedWords& queue, const Word& word, const Cancelled& cancelled)
    : m_queue(queue), m_owner(word.owner), m_link(word.link)
{
    std::unique_lock lock(queue.m_lock);
    if (word.link == Link::Fetch) {
        m_number = queue.TakeHold(word);
        return;
    }
    const Ticket ticket = queue.m_nextTicket++;
    lock.unlock();
    Wait(word, ticket, cancelled);
}

OwedWords::Turn::Turn(OwedWords& queue, const Word& word, Ticket reserved, const Cancelled& cancelled)
    : m_queue(queue), m_owner(word.owner), m_link(word.link)
{
    if (word.link == Link::Fetch) {
        // A fetch takes no place: the one reserved for it is given back.
        std::unique_lock lock(queue.m_lock);
        m_number = queue.TakeHold(word);
        queue.AbandonLocked(reserved);
        queue.Changed(lock);
        return;
    }
    Wait(word, reserved, cancelled);
}

OwedWords::Turn::Turn(OwedWords& queue, const Word& word, Now)
    : m_queue(queue), m_owner(word.owner), m_link(word.link)
{
    std::lock_guard lock(queue.m_lock);
    if (word.link == Link::Fetch) {
        m_number = queue.TakeHold(word);
        return;
    }
    const auto now = queue.m_now();
    if (!queue.MayGo(word.owner, std::nullopt, now))
        return;
    ++queue.m_nextTicket; // its place, served at once
    m_number = queue.Grant(word, now);
}

void OwedWords::Turn::Wait(const Word& word, Ticket ticket, const Cancelled& cancelled)
{
    OwedWords& queue = m_queue;
    std::unique_lock lock(queue.m_lock);
    std::chrono::steady_clock::time_point now;
    const auto mayGo = [&] {
        now = queue.m_now();
        return queue.MayGo(word.owner, ticket, now);
    };
    if (!queue.WaitLocked(lock, mayGo, cancelled)) {
        m_ended = true;
        queue.AbandonLocked(ticket);
        queue.Changed(lock);
        return;
    }
    m_number = queue.Grant(word, now);
}

bool OwedWords::WaitLocked(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                           const Cancelled& cancelled)
{
    ++m_waiting;
    struct Counted
    {
        std::size_t& waiting;
        ~Counted() { --waiting; }
    } counted{m_waiting};
    for (;;) {
        if (ready())
            return true;
        if (ProbeIfDue(lock))
            continue;
        if (cancelled) {
            // Asked without the lock: it may run the event loop, which hands out replies.
            lock.unlock();
            const bool stop = cancelled();
            lock.lock();
            if (stop)
                return false;
            if (ready())
                return true;
        }
        // Whoever waits looks at the bounds and drains that passed meanwhile, whether or not its
        // place is served.
        Settle(m_now());
        if (const auto wait = WaitBeforeLooking(bool(cancelled)))
            m_changed.wait_for(lock, *wait);
        else
            m_changed.wait(lock);
    }
}

bool OwedWords::ProbeIfDue(std::unique_lock<std::mutex>& lock)
{
    const auto now = m_now();
    if (!ProbeDue(now))
        return false;
    m_probing = true;
    lock.unlock();
    const bool written = m_probe();
    lock.lock();
    m_probing = false;
    // A write that failed (the dongle was busy, the version is not known yet) is tried again
    // later, not on every look of every waiter.
    if (written)
        m_probeAgain.reset();
    else
        m_probeAgain = now + kProbeRetry;
    return true;
}

std::optional<std::chrono::steady_clock::duration> OwedWords::WaitBeforeLooking(bool cancellable) const
{
    // Every waiter looks again by the next deadline (a bound, a drain, a hold or a place
    // lapsing), on the queue's clock: whoever's place is served next, each finds out for itself.
    std::optional<std::chrono::steady_clock::duration> wait;
    if (const auto deadline = NextDeadline()) {
        // A deadline passed on the wall's clock that the reader has not caught up with yet: the
        // waiter looks again shortly (a reply routed meanwhile wakes it at once).
        const auto left = *deadline - m_now();
        wait = left > std::chrono::steady_clock::duration(0) ? left : std::chrono::steady_clock::duration(kCatchUpLook);
    }
    if (m_probeAgain && m_waiting != 0) {
        const auto retry = std::max(*m_probeAgain - m_now(), std::chrono::steady_clock::duration(kCatchUpLook));
        if (!wait || retry < *wait)
            wait = retry;
    }
    if (cancellable && (!wait || *wait > kCancelLook))
        wait = kCancelLook;
    return wait;
}

std::uint64_t OwedWords::TakeHold(const Word& word)
{
    const auto now = m_now();
    LapseHold(now);
    if (!m_hold || !(m_hold->owner == word.owner))
        return 0;
    // The held place is the fetch's turn now: it moves on when that turn ends, not at the
    // read's bound.
    m_hold.reset();
    return Grant(word, now);
}

void OwedWords::LapseHold(std::chrono::steady_clock::time_point now)
{
    if (m_hold && now >= m_hold->until) {
        m_hold.reset();
        Serve();
    }
}

bool OwedWords::MayGo(const Owner& owner, std::optional<Ticket> ticket, std::chrono::steady_clock::time_point now)
{
    LapseHold(now);
    if (m_hold)
        return false;
    // Without a place of its own, a turn goes only when nobody waits in the line.
    if (ticket ? *ticket != m_serving : m_serving != m_nextTicket)
        return false;
    Settle(now);
    return FreeFor(owner);
}

std::uint64_t OwedWords::Grant(const Word& word, std::chrono::steady_clock::time_point now)
{
    const std::uint64_t number = ++m_lastNumber;
    // Late replies are over once nothing is left in the dongle that they could answer.
    if (m_room.Empty())
        m_lateFlow = false;
    // Places still taken by words no longer owed (given up and drained) may be of replies that
    // are only late: the first reply after them may be one of theirs, though none came yet.
    const bool unowedPlaces = m_room.Words() > m_entries.size();
    m_entries.push_back({number, word, std::nullopt, std::nullopt});
    m_entries.back().afterLate = m_lateFlow || unowedPlaces;
    // Its place is taken now, before its write starts, so that its reply finds it; a turn that
    // writes nothing gives it back (End).
    m_room.WordWritten(number, now);
    EarlierCheck(*m_room.NextLapse());
    return number;
}

void OwedWords::Serve()
{
    ++m_serving;
    while (!m_abandoned.empty() && m_abandoned.front() <= m_serving) {
        if (m_abandoned.front() == m_serving)
            ++m_serving;
        m_abandoned.pop_front();
    }
    // The next place's holder looks again, even when it waits with no deadline.
    if (m_waiting != 0)
        m_changed.notify_all();
}

OwedWords::Ticket OwedWords::Reserve()
{
    std::lock_guard lock(m_lock);
    return m_nextTicket++;
}

void OwedWords::Abandon(Ticket ticket)
{
    std::unique_lock lock(m_lock);
    AbandonLocked(ticket);
    Changed(lock);
}

void OwedWords::AbandonLocked(Ticket ticket)
{
    if (ticket == m_serving)
        Serve();
    else if (ticket > m_serving)
        m_abandoned.insert(std::upper_bound(m_abandoned.begin(), m_abandoned.end(), ticket), ticket);
}

void OwedWords::Turn::Writing()
{
    // Numbers are written in order, one turn at a time.
    if (m_number != 0)
        m_queue.m_lastWritten.store(m_number, std::memory_order_release);
}

void OwedWords::Turn::End(bool written)
{
    if (m_ended || m_number == 0)
        return;
    m_ended = true;
    std::unique_lock lock(m_queue.m_lock);
    std::chrono::milliseconds bound = Word{}.bound;
    if (const auto it = m_queue.Find(m_number); it != m_queue.m_entries.end()) {
        bound = it->word.bound;
        if (!written) {
            m_queue.m_room.WordNotWritten(m_number);
            m_queue.Forget(it, std::next(it));
        } else if (!it->written) {
            it->written = m_queue.m_now();
            m_queue.EarlierCheck(*it->written + it->word.bound);
        }
    }
    if (written && m_link == Link::HoldsForNext) {
        // The place stays served for the fetch; should it never come, the hold lapses at the
        // read's bound.
        m_queue.m_hold = Hold{m_owner, m_queue.m_now() + bound};
        m_queue.EarlierCheck(m_queue.m_hold->until);
    } else {
        m_queue.Serve();
    }
    m_queue.Changed(lock);
}

OwedWords::Turn::~Turn()
{
    // A turn left without End wrote nothing: no reply will come for its word.
    End(false);
}

void OwedWords::Changed(std::unique_lock<std::mutex>& lock)
{
    // Most words go out with nobody waiting for the wire: no wake-up to pay for then.
    const bool waiting = m_waiting != 0;
    lock.unlock();
    if (waiting)
        m_changed.notify_all();
}

std::size_t OwedWords::PlacesLocked() const
{
    return m_room.Size();
}

bool OwedWords::FreeFor(const Owner& owner) const
{
    // Nothing goes out while a given-up word may still be answered, nothing of one owner while
    // another's reply is owed, and nothing while the dongle may hold as many replies as are kept.
    // Words are granted only to the owner of every word owed (or on its hold, to the same
    // owner's fetch), so the oldest word's owner is every word's.
    return PlacesLocked() + m_roomWaits < kMaxOwed && m_draining == 0 &&
           (m_entries.empty() || m_entries.front().word.owner == owner);
}

void OwedWords::Forget(std::deque<Entry>::iterator first, std::deque<Entry>::iterator last)
{
    for (auto it = first; it != last; ++it)
        m_draining -= it->drainEnd ? 1 : 0;
    m_entries.erase(first, last);
}

void OwedWords::Drain(Entry& e, std::chrono::steady_clock::time_point end)
{
    if (!e.drainEnd)
        ++m_draining;
    e.drainEnd = end;
    EarlierCheck(end);
}

std::chrono::steady_clock::time_point OwedWords::Judged(std::chrono::steady_clock::time_point now) const
{
    return m_caughtUp ? std::min(now, m_caughtUp()) : now;
}

std::optional<std::chrono::steady_clock::time_point> OwedWords::NextDeadline() const
{
    std::optional<std::chrono::steady_clock::time_point> next;
    if (m_hold)
        next = m_hold->until;
    for (const Entry& o : m_entries) {
        std::optional<std::chrono::steady_clock::time_point> at = o.drainEnd;
        if (!at && o.written)
            at = *o.written + o.word.bound;
        if (at && (!next || *at < *next))
            next = at;
    }
    if (const auto lapse = m_room.NextLapse(); lapse && (!next || *lapse < *next))
        next = lapse;
    return next;
}

// ---- Giving up -------------------------------------------------------------------------------

std::deque<OwedWords::Entry>::iterator OwedWords::Find(std::uint64_t number)
{
    if (!m_entries.empty() && m_entries.back().number == number)
        return std::prev(m_entries.end());
    // Numbers rise from the oldest to the newest, and the word looked for is nearly always the
    // newest (its write just ended): a burst with many replies owed pays nothing for them.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                     [](const Entry& o, std::uint64_t n) { return o.number < n; });
    return it != m_entries.end() && it->number == number ? it : m_entries.end();
}

void OwedWords::GiveUpFrom(std::deque<Entry>::iterator it, std::chrono::steady_clock::time_point at)
{
    // The words of the burst behind it went out before it was given up: once one reply is
    // missing, which of them a reply answers is no longer certain.
    // A word given up before its bound (its sender stopped waiting) may still be answered up to
    // its bound: the drain counts from whichever comes later.
    for (auto j = it; j != m_entries.end(); ++j) {
        if (j->drainEnd)
            continue;
        if (j != it && (!j->written || *j->written > at))
            continue;
        const auto from = j->written ? std::max(at, *j->written + j->word.bound) : at;
        Drain(*j, from + j->word.bound / 2);
    }
}

std::uint64_t OwedWords::Settle(std::chrono::steady_clock::time_point now)
{
    // Nothing can have passed its bound or drained before the earliest deadline.
    if (!m_nextCheck || now < *m_nextCheck)
        return 0;
    // Judged by what the reader has taken in: a reply that reached it before a bound is its
    // word's, however late the reader gets round to it (rule 4).
    const auto judged = Judged(now);
    if (judged < *m_nextCheck)
        return 0;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!it->drainEnd && it->written && judged >= *it->written + it->word.bound)
            GiveUpFrom(it, *it->written + it->word.bound);
    }
    // A drained word's place stays taken: its reply may only be late (rule 5).
    const auto drained = [judged](const Entry& o) { return o.drainEnd && judged >= *o.drainEnd; };
    std::uint64_t dropped = 0;
    for (const Entry& o : m_entries) {
        if (drained(o)) {
            dropped = std::max(dropped, o.number);
            --m_draining;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), drained), m_entries.end());
    m_room.Lapse(judged);
    m_nextCheck = NextDeadline();
    return dropped;
}

void OwedWords::GiveUp(std::uint64_t number)
{
    std::unique_lock lock(m_lock);
    const auto now = m_now();
    // A word past its bound was given up there already, and may have drained since: its
    // sender's late word of it starts no second drain.
    Settle(now);
    const auto it = Find(number);
    if (it == m_entries.end() || it->drainEnd)
        return;
    if (!it->written)
        it->written = now;
    GiveUpFrom(it, now);
    Changed(lock);
}

// ---- Writing ---------------------------------------------------------------------------------

void OwedWords::EarlierCheck(std::chrono::steady_clock::time_point at)
{
    if (!m_nextCheck || at < *m_nextCheck)
        m_nextCheck = at;
}

std::uint64_t OwedWords::LastWritten() const
{
    return m_lastWritten.load(std::memory_order_acquire);
}

// ---- Replies ---------------------------------------------------------------------------------

std::optional<std::uint32_t> OwedWords::Next() const
{
    std::lock_guard lock(m_lock);
    return NextLocked();
}

std::optional<std::uint32_t> OwedWords::NextLocked() const
{
    if (m_entries.empty())
        return std::nullopt;
    return m_entries.front().word.length;
}

OwedWords::Answer OwedWords::Take(std::uint32_t echoedLength, std::uint64_t mark)
{
    std::unique_lock lock(m_lock);
    const Answer answer = TakeLocked(echoedLength, mark);
    Changed(lock);
    return answer;
}

OwedWords::Answer OwedWords::TakeLocked(std::uint32_t echoedLength, std::uint64_t mark)
{
    Answer answer;
    const auto now = m_now();
    answer.settled = Settle(now);
    answer.length = echoedLength;
    const auto answerable = [mark](const Entry& o) { return mark == 0 || o.number <= mark; };
    // A reply that came before any word still owed went out is the late reply of a word given
    // up and dropped already.
    if (m_entries.empty() || !answerable(m_entries.front())) {
        // The late reply of a word no longer owed: more may follow it (rule 5).
        if (m_room.SomeWordAnswered())
            m_lateFlow = true;
        return answer;
    }
    const Entry& front = m_entries.front();
    answer.length = front.word.length;
    if (front.drainEnd) {
        // The late reply of a given-up word, or of one behind it: nobody's.
        answer.settled = std::max(answer.settled, front.number);
        AnsweredBy(front);
        Forget(m_entries.begin(), m_entries.begin() + 1);
        return answer;
    }
    // The oldest word, unless the echo names a slightly newer word of the burst: the replies in
    // between were lost on the way.
    std::size_t match = 0;
    if (echoedLength != 0 && front.word.length != echoedLength) {
        const std::size_t window = std::min(kResyncWindow, m_entries.size());
        for (std::size_t i = 1; i < window && answerable(m_entries[i]) && !m_entries[i].drainEnd; ++i) {
            if (m_entries[i].word.length == echoedLength) {
                match = i;
                break;
            }
        }
        if (match == 0) {
            // An echo that matches no word owed: nobody's (shown as long as the word in whose
            // place it came). The oldest word's reply can no longer be told from a stray one, so
            // it is given up with the rest of its burst and drains.
            GiveUpFrom(m_entries.begin(), now);
            for (const Entry& o : m_entries) {
                if (o.drainEnd)
                    answer.settled = std::max(answer.settled, o.number);
            }
            m_room.SomeWordAnswered();
            return answer;
        }
        answer.settled = std::max(answer.settled, m_entries[match - 1].number);
        Forget(m_entries.begin(), m_entries.begin() + std::ptrdiff_t(match));
    }
    const Entry& answered = m_entries.front();
    answer.number = answered.number;
    answer.length = answered.word.length;
    answer.hostWord = answered.word.hostWord;
    AnsweredBy(answered);
    Forget(m_entries.begin(), m_entries.begin() + 1);
    return answer;
}

void OwedWords::AnsweredBy(const Entry& e)
{
    // A word given up, or granted while late replies came, may have taken the late reply of a
    // word before it: the reply frees one place, the oldest, and the word keeps its own (rule 5).
    if ((e.drainEnd || e.afterLate) && m_room.PlaceBefore(e.number)) {
        m_room.SomeWordAnswered();
        m_lateFlow = true;
        return;
    }
    m_room.WordAnswered(e.number);
    m_lateFlow = false;
}

std::uint32_t OwedWords::Hand(const Answer& answer)
{
    std::lock_guard lock(m_lock);
    return HandLocked(answer);
}

std::uint32_t OwedWords::HandLocked(const Answer& answer)
{
    const std::uint32_t tag = AnswerTag::Next(m_lastTag, answer.length);
    m_lastTag = tag;
    m_answers.emplace_back(tag, answer);
    if (m_answers.size() > kMaxAnswers)
        ForgetAnAnswer();
    return tag;
}

void OwedWords::ForgetAnAnswer()
{
    // A burst of the host's words can outrun the frame by far more answers than are kept, and
    // the frame collects them in order: an answer a sender waits for must stay until its reply
    // is handled, or the reply comes unproven and is never painted. What goes is the oldest
    // answer nobody waits for (to a host word, or to no word known), the newest included. Only
    // when every one is a sender's (no frame collects them) the oldest goes: its sender has
    // waited longest, and is the first to give its word up. What the answer told (that its word
    // and the words before it are over) passes on to the answer after it, or, for the newest,
    // to the one before it, which the frame collects last now. The length its reply is shown
    // with is not lost: its tag carries it.
    const auto waitedFor = [](const Answer& a) { return a.number != 0 && !a.hostWord; };
    auto it = std::find_if(m_answers.begin(), m_answers.end(), [&](const auto& a) { return !waitedFor(a.second); });
    if (it == m_answers.end())
        it = m_answers.begin();
    const Answer& gone = it->second;
    Answer& heir = std::next(it) != m_answers.end() ? std::next(it)->second : std::prev(it)->second;
    heir.settled = std::max({heir.settled, gone.settled, gone.number});
    m_answers.erase(it);
}

std::optional<OwedWords::Answer> OwedWords::Collect(std::uint32_t tag)
{
    if (tag == 0)
        return std::nullopt;
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_answers.begin(), m_answers.end(), [tag](const auto& a) { return a.first == tag; });
    if (it == m_answers.end())
        return std::nullopt;
    const Answer answer = it->second;
    // Replies are handed out in order: the ones before it were dropped on the way (a stale
    // connection's).
    m_answers.erase(m_answers.begin(), it + 1);
    return answer;
}

std::uint64_t OwedWords::NumberOf(std::uint32_t tag) const
{
    if (tag == 0)
        return 0;
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_answers.rbegin(), m_answers.rend(), [tag](const auto& a) { return a.first == tag; });
    return it == m_answers.rend() ? 0 : it->second.number;
}

void OwedWords::Clear()
{
    std::unique_lock lock(m_lock);
    m_entries.clear();
    m_draining = 0;
    m_room.Clear();
    m_lateFlow = false;
    m_probeAgain.reset();
    m_nextCheck.reset();
    if (m_hold) {
        m_hold.reset();
        Serve();
    }
    Changed(lock);
}

std::size_t OwedWords::Size() const
{
    std::lock_guard lock(m_lock);
    return m_entries.size();
}

std::size_t OwedWords::InTheDongle()
{
    std::lock_guard lock(m_lock);
    Settle(m_now());
    return PlacesLocked();
}

void OwedWords::ProbeWritten()
{
    std::lock_guard lock(m_lock);
    m_room.VersionWritten(m_now(), true);
    EarlierCheck(*m_room.NextLapse());
}

void OwedWords::ProbeNotWritten()
{
    PlaceNotUsed(Reply::Version);
}

void OwedWords::SetCaughtUp(Clock caughtUp)
{
    std::lock_guard lock(m_lock);
    m_caughtUp = std::move(caughtUp);
}

void OwedWords::SetProbe(std::function<bool()> probe)
{
    std::lock_guard lock(m_lock);
    m_probe = std::move(probe);
}

bool OwedWords::ProbeDue(std::chrono::steady_clock::time_point now)
{
    // Only when the places are all taken and some may be of answers lost: of words no longer
    // owed, or of polls and echoed frames unanswered for long. The probe's answer tells which, a
    // word's reply could not. A version request on its way is a probe already.
    if (!m_probe || m_probing || (m_probeAgain && now < *m_probeAgain) || PlacesLocked() < kMaxOwed ||
        m_room.VersionTaken())
        return false;
    if (m_room.Words() > m_entries.size())
        return true;
    const auto other = m_room.OldestOtherWritten();
    return other && Judged(now) >= *other + kAnswerBound;
}

bool OwedWords::TakePlace(Reply kind, bool waited, std::uint8_t code)
{
    std::lock_guard lock(m_lock);
    if (waited && m_roomWaits > 0)
        --m_roomWaits;
    if (!RoomLocked())
        return false;
    const auto now = m_now();
    if (kind == Reply::Status)
        m_room.PollWritten(now, code);
    else if (kind == Reply::Version)
        m_room.VersionWritten(now);
    else
        m_room.EchoWritten(now);
    EarlierCheck(*m_room.NextLapse());
    return true;
}

bool OwedWords::RoomLocked()
{
    Settle(m_now());
    return PlacesLocked() < kMaxOwed;
}

void OwedWords::PlaceNotUsed(Reply kind)
{
    std::unique_lock lock(m_lock);
    if (kind == Reply::Status)
        m_room.PollNotWritten();
    else if (kind == Reply::Version)
        m_room.VersionNotWritten();
    else
        m_room.EchoNotWritten();
    Changed(lock);
}

bool OwedWords::AnswerLocked(Reply kind, std::uint8_t code, bool* probe)
{
    switch (kind) {
    case Reply::Status:
        return m_room.PollAnswered(code);
    case Reply::Echo:
        return m_room.EchoAnswered();
    case Reply::Version:
        return m_room.VersionAnswered(probe);
    default:
        return false;
    }
}

bool OwedWords::WaitForRoom(const Cancelled& cancelled)
{
    std::unique_lock lock(m_lock);
    ++m_roomWaits;
    if (WaitLocked(lock, [this] { return RoomLocked(); }, cancelled))
        return true;
    --m_roomWaits;
    Changed(lock);
    return false;
}

std::size_t OwedWords::Waiting() const
{
    std::lock_guard lock(m_lock);
    return m_waiting;
}

bool OwedWords::Held() const
{
    std::lock_guard lock(m_lock);
    return m_hold.has_value();
}
