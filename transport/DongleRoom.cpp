#include "DongleRoom.h"

#include <algorithm>

void DongleRoom::WordWritten(std::uint64_t number, TimePoint at)
{
    m_places.push_back({Kind::Word, number, at + kSlowestReply});
}

void DongleRoom::WordNotWritten(std::uint64_t number)
{
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(),
                                 [number](const Place& p) { return p.kind == Kind::Word && p.number == number; });
    if (it != m_places.rend())
        m_places.erase(std::next(it).base());
}

void DongleRoom::Taken(Kind kind, TimePoint at, bool probe)
{
    m_places.push_back({kind, 0, at + kSlowestReply, probe});
}

void DongleRoom::NotTaken(Kind kind)
{
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(), [kind](const Place& p) { return p.kind == kind; });
    if (it != m_places.rend())
        m_places.erase(std::next(it).base());
}

void DongleRoom::PollWritten(TimePoint at, bool probe)
{
    Taken(Kind::Poll, at, probe);
}

void DongleRoom::PollNotWritten()
{
    NotTaken(Kind::Poll);
}

void DongleRoom::EchoWritten(TimePoint at)
{
    Taken(Kind::Echo, at, false);
}

void DongleRoom::EchoNotWritten()
{
    NotTaken(Kind::Echo);
}

void DongleRoom::FreeThrough(std::size_t last)
{
    m_places.erase(m_places.begin(), m_places.begin() + std::ptrdiff_t(last + 1));
}

void DongleRoom::WordAnswered(std::uint64_t number)
{
    // The newest word's place up to `number`: the other packets after it are answered later. A word whose
    // place lapsed already has none; the places before it are freed all the same.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (m_places[i].kind != Kind::Word)
            continue;
        if (m_places[i].number > number)
            break;
        last = i;
    }
    if (last)
        FreeThrough(*last);
}

bool DongleRoom::Answered(Kind kind, bool* probe)
{
    const auto it = std::find_if(m_places.begin(), m_places.end(), [kind](const Place& p) { return p.kind == kind; });
    if (it == m_places.end())
        return false;
    if (probe)
        *probe = it->probe;
    FreeThrough(std::size_t(it - m_places.begin()));
    return true;
}

bool DongleRoom::SomeWordAnswered()
{
    return Answered(Kind::Word);
}

bool DongleRoom::PlaceBefore(std::uint64_t number) const
{
    return !m_places.empty() && (m_places.front().kind != Kind::Word || m_places.front().number < number);
}

bool DongleRoom::PollAnswered(bool* probe)
{
    return Answered(Kind::Poll, probe);
}

bool DongleRoom::EchoAnswered()
{
    return Answered(Kind::Echo);
}

std::size_t DongleRoom::Words() const
{
    return std::size_t(std::count_if(m_places.begin(), m_places.end(), [](const Place& p) { return p.kind == Kind::Word; }));
}

bool DongleRoom::PollTaken() const
{
    return std::any_of(m_places.begin(), m_places.end(), [](const Place& p) { return p.kind == Kind::Poll; });
}

std::size_t DongleRoom::Taken(TimePoint now)
{
    // Places lapse in the order they were taken.
    while (!m_places.empty() && now >= m_places.front().until)
        m_places.pop_front();
    return m_places.size();
}

std::optional<DongleRoom::TimePoint> DongleRoom::NextLapse() const
{
    if (m_places.empty())
        return std::nullopt;
    return m_places.front().until;
}

void DongleRoom::Clear()
{
    m_places.clear();
}
