#include "DongleRoom.h"

#include <algorithm>

void DongleRoom::WordWritten(std::uint64_t number, TimePoint at)
{
    m_places.push_back({number, at + kSlowestReply});
}

void DongleRoom::WordNotWritten(std::uint64_t number)
{
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(), [number](const Place& p) { return p.number == number; });
    if (it != m_places.rend())
        m_places.erase(std::next(it).base());
}

void DongleRoom::PollWritten(TimePoint at, bool probe)
{
    m_places.push_back({0, at + kSlowestReply, probe});
}

void DongleRoom::PollNotWritten()
{
    const auto it = std::find_if(m_places.rbegin(), m_places.rend(), [](const Place& p) { return p.number == 0; });
    if (it != m_places.rend())
        m_places.erase(std::next(it).base());
}

void DongleRoom::FreeThrough(std::size_t last)
{
    m_places.erase(m_places.begin(), m_places.begin() + std::ptrdiff_t(last + 1));
}

void DongleRoom::WordAnswered(std::uint64_t number)
{
    // The newest word's place up to `number`: the polls after it are answered later. A word whose
    // place lapsed already has none; the places before it are freed all the same.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (m_places[i].number > number)
            break;
        if (m_places[i].number != 0)
            last = i;
    }
    if (last)
        FreeThrough(*last);
}

bool DongleRoom::SomeWordAnswered()
{
    const auto it = std::find_if(m_places.begin(), m_places.end(), [](const Place& p) { return p.number != 0; });
    if (it == m_places.end())
        return false;
    FreeThrough(std::size_t(it - m_places.begin()));
    return true;
}

bool DongleRoom::PlaceBefore(std::uint64_t number) const
{
    return !m_places.empty() && (m_places.front().number == 0 || m_places.front().number < number);
}

bool DongleRoom::PollAnswered()
{
    const auto it = std::find_if(m_places.begin(), m_places.end(), [](const Place& p) { return p.number == 0; });
    if (it == m_places.end())
        return false;
    const bool probe = it->probe;
    FreeThrough(std::size_t(it - m_places.begin()));
    return probe;
}

std::size_t DongleRoom::Words() const
{
    return std::size_t(std::count_if(m_places.begin(), m_places.end(), [](const Place& p) { return p.number != 0; }));
}

bool DongleRoom::PollTaken() const
{
    return std::any_of(m_places.begin(), m_places.end(), [](const Place& p) { return p.number == 0; });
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
