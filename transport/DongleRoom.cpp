#include "DongleRoom.h"

#include <algorithm>

void DongleRoom::Counted(const Place& place, int step)
{
    if (place.kind == Kind::Word)
        m_words += std::size_t(step);
    else if (place.kind == Kind::Version)
        m_versions += std::size_t(step);
}

void DongleRoom::Add(const Place& place)
{
    m_places.push_back(place);
    Counted(place, 1);
}

void DongleRoom::WordWritten(std::uint64_t number, TimePoint at)
{
    Add({Kind::Word, 0, false, number, at + kSlowestReply});
}

void DongleRoom::WordNotWritten(std::uint64_t number)
{
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(),
                                 [number](const Place& p) { return p.kind == Kind::Word && p.number == number; });
    if (it != m_places.rend()) {
        Counted(*it, -1);
        m_places.erase(std::next(it).base());
    }
}

void DongleRoom::NotTaken(Kind kind)
{
    // Writes go one at a time, each right after its place was taken: the newest is its own.
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(), [kind](const Place& p) { return p.kind == kind; });
    if (it != m_places.rend()) {
        Counted(*it, -1);
        m_places.erase(std::next(it).base());
    }
}

void DongleRoom::PollWritten(TimePoint at, std::uint8_t code)
{
    Add({Kind::Poll, code, false, 0, at + kSlowestReply});
}

void DongleRoom::PollNotWritten()
{
    NotTaken(Kind::Poll);
}

void DongleRoom::EchoWritten(TimePoint at)
{
    Add({Kind::Echo, 0, false, 0, at + kSlowestReply});
}

void DongleRoom::EchoNotWritten()
{
    NotTaken(Kind::Echo);
}

void DongleRoom::VersionWritten(TimePoint at, bool probe)
{
    Add({Kind::Version, 0, probe, 0, at + kSlowestReply});
}

void DongleRoom::VersionNotWritten()
{
    NotTaken(Kind::Version);
}

void DongleRoom::FreeBefore(std::size_t end)
{
    for (std::size_t i = 0; i < end; ++i)
        Counted(m_places[i], -1);
    m_places.erase(m_places.begin(), m_places.begin() + std::ptrdiff_t(end));
}

void DongleRoom::WordAnswered(std::uint64_t number)
{
    // The newest word's place up to `number`: the other packets after it are answered later. A
    // word whose place lapsed already has none; the places before it are freed all the same.
    // The look ends at the first word's place beyond it.
    std::size_t end = 0;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (m_places[i].kind != Kind::Word)
            continue;
        if (m_places[i].number > number)
            break;
        end = i + 1;
    }
    FreeBefore(end);
}

template <class Match>
bool DongleRoom::Answered(Match match, bool* probe)
{
    const auto it = std::find_if(m_places.begin(), m_places.end(), match);
    if (it == m_places.end())
        return false;
    if (probe)
        *probe = it->probe;
    FreeBefore(std::size_t(it - m_places.begin()) + 1);
    return true;
}

bool DongleRoom::SomeWordAnswered()
{
    return Answered([](const Place& p) { return p.kind == Kind::Word; });
}

bool DongleRoom::PlaceBefore(std::uint64_t number) const
{
    return !m_places.empty() && (m_places.front().kind != Kind::Word || m_places.front().number < number);
}

bool DongleRoom::PollAnswered(std::uint8_t code)
{
    // A status packet tells its command: one of another poll's code cannot be its answer, so a
    // lost status packet never makes the next one answer the wrong poll.
    return Answered([code](const Place& p) { return p.kind == Kind::Poll && p.code == code; });
}

bool DongleRoom::EchoAnswered()
{
    return Answered([](const Place& p) { return p.kind == Kind::Echo; });
}

bool DongleRoom::VersionAnswered(bool* probe)
{
    return Answered([](const Place& p) { return p.kind == Kind::Version; }, probe);
}

void DongleRoom::Lapse(TimePoint now)
{
    // Places lapse in the order they were taken.
    while (!m_places.empty() && now >= m_places.front().until) {
        Counted(m_places.front(), -1);
        m_places.pop_front();
    }
}

std::optional<DongleRoom::TimePoint> DongleRoom::NextLapse() const
{
    if (m_places.empty())
        return std::nullopt;
    return m_places.front().until;
}

std::optional<DongleRoom::TimePoint> DongleRoom::OldestOtherWritten() const
{
    const auto it = std::find_if(m_places.begin(), m_places.end(), [](const Place& p) { return p.kind != Kind::Word; });
    if (it == m_places.end())
        return std::nullopt;
    return it->until - kSlowestReply;
}

void DongleRoom::Clear()
{
    m_places.clear();
    m_words = 0;
    m_versions = 0;
}
