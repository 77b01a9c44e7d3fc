/*
 * Holds the picked rows as ordered, disjoint ranges in m_kept plus one live span from the anchor
 * to the row Shift last reached, so each Shift move only rewrites the span. withRange merges the
 * span into the kept ranges only when ranges() is asked or toggle folds it in. contains checks the
 * span first and then binary-searches the kept ranges.
 */
#include "GenericLogPicks.h"

#include <algorithm>

namespace {
// `ranges` with `added` in it, still ordered and apart.
std::vector<GenericLogPicks::Range> withRange(const std::vector<GenericLogPicks::Range>& ranges,
                                              GenericLogPicks::Range added)
{
    // Expects `ranges` ordered and apart; `added` is pushed just before the first range that
    // starts after it, and push joins neighbours. For {2,4},{8,9} plus {5,7}: {2,4} goes in, {5,7}
    // touches it and makes {2,7}, then {8,9} touches that and makes {2,9}.
    std::vector<GenericLogPicks::Range> merged;
    merged.reserve(ranges.size() + 1);
    bool placed = false;
    const auto push = [&](GenericLogPicks::Range range) {
        // Overlapping or touching the last one: one range.
        if (!merged.empty() && range.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    };
    for (const GenericLogPicks::Range& range : ranges) {
        if (!placed && added.first < range.first) {
            push(added);
            placed = true;
        }
        push(range);
    }
    if (!placed)
        push(added);
    return merged;
}
} // namespace

void GenericLogPicks::clear()
{
    m_kept.clear();
    m_hasSpan = false;
    m_anchor = -1;
}

void GenericLogPicks::pickOne(int row)
{
    m_kept.clear();
    m_span = {row, row};
    m_hasSpan = true;
    m_anchor = row;
}

void GenericLogPicks::extendTo(int row, bool keepOthers)
{
    if (m_anchor < 0)
        m_anchor = row;
    if (!keepOthers)
        m_kept.clear();
    m_span = {std::min(m_anchor, row), std::max(m_anchor, row)};
    m_hasSpan = true;
}

void GenericLogPicks::toggle(int row)
{
    // Asked before the span is folded into m_kept, so a row inside the span counts as picked.
    const bool picked = contains(row);
    m_kept = ranges();
    m_hasSpan = false;
    m_anchor = row;
    if (!picked) {
        m_kept = withRange(m_kept, {row, row});
        return;
    }
    // The row was picked, so the first range ending at or after it holds it. That range is split
    // around the row, with the upper part inserted first so the lower part lands before it: {3,7}
    // toggled at 5 gives {3,4},{6,7}.
    auto at = std::find_if(m_kept.begin(), m_kept.end(), [row](const Range& range) { return range.last >= row; });
    const Range split = *at;
    at = m_kept.erase(at);
    if (row < split.last)
        at = m_kept.insert(at, {row + 1, split.last});
    if (split.first < row)
        m_kept.insert(at, {split.first, row - 1});
}

void GenericLogPicks::pickAll(int count)
{
    m_kept.clear();
    m_hasSpan = false;
    if (count > 0)
        m_kept.push_back({0, count - 1});
}

bool GenericLogPicks::contains(int row) const
{
    if (m_hasSpan && row >= m_span.first && row <= m_span.last)
        return true;
    const auto at = std::lower_bound(m_kept.begin(), m_kept.end(), row,
                                     [](const Range& range, int wanted) { return range.last < wanted; });
    return at != m_kept.end() && at->first <= row;
}

std::vector<GenericLogPicks::Range> GenericLogPicks::ranges() const
{
    return m_hasSpan ? withRange(m_kept, m_span) : m_kept;
}
