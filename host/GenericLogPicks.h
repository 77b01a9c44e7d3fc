#pragma once

#include <vector>

// The lines picked in a session log, kept as ranges: Shift+End or Ctrl+A over millions of lines
// picks one range, not millions of rows. Picking follows a list's rules: a click picks one line
// and sets the anchor; Shift picks from the anchor to the line, dropping the rest (with Ctrl
// too, keeping what was picked before the anchor was set); Ctrl toggles one line and sets the
// anchor there.
class GenericLogPicks
{
public:
    struct Range
    {
        int first;
        int last; // included
        bool operator==(const Range&) const = default;
    };

    void clear();
    void pickOne(int row);
    void extendTo(int row, bool keepOthers);
    void toggle(int row);
    void pickAll(int count);

    bool contains(int row) const;
    bool empty() const { return m_kept.empty() && !m_hasSpan; }
    // -1 before any line was picked.
    int anchor() const { return m_anchor; }
    // Every picked line, in ordered ranges that neither overlap nor touch.
    std::vector<Range> ranges() const;

private:
    std::vector<Range> m_kept; // ordered, apart: what was picked when the anchor was set
    Range m_span{0, -1};       // from the anchor to the line Shift reached
    bool m_hasSpan = false;
    int m_anchor = -1;
};
