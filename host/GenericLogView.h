#pragma once

#include "CoalescedRefresh.h"
#include "GenericLogLines.h"
#include "GenericLogPicks.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GenericLogLineLayout;

// The session log list of the generic device's views ("Single Command" and "Batch
// Commands"). A continuous run adds lines per word as fast as the dongle answers, for hours:
// adding a line only stores it, and the list catches up (scrolled to its last line, as the log
// always is after a new line) at most once per screen refresh. It draws the lines in sight
// itself, at their sideways offset, and keeps nothing for a line beside the store: showing it
// after hours of lines costs what drawing one screen does, and a line of any width can be
// scrolled to its end. As in any list, lines can be picked with the mouse or the keys (several
// with Shift or Ctrl, all with Ctrl+A), copied with Ctrl+C, found by typing their first letters,
// and read by a screen reader as a list of lines.
class GenericLogView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GenericLogView(QWidget* parent = nullptr);
    ~GenericLogView() override;

    void appendLine(const char* text, int length);
    void appendLine(const QString& line);
    void clear();

    int count() const { return int(m_lines.count()); }
    QString line(int row) const { return m_lines.line(std::size_t(row)); }
    const GenericLogLines& lines() const { return m_lines; }
    // Every line, first to last, those not drawn yet included.
    QStringList allLines() const;
    // The log's Save: asks the user for a file and writes every line to it; a file that cannot
    // be written is reported and the log stays.
    void saveAs() const;
    // The line with the keyboard focus, -1 for none.
    int currentRow() const { return m_current; }
    bool isPicked(int row) const { return m_picks.contains(row); }
    // The picked lines, first to last, one a line: what Ctrl+C copies.
    QString pickedText() const;
    void copyPicked() const;
    // The first line in sight (tests and the view's own keys), and how many lines are.
    int topRow() const;
    int rowsInSight() const;
    // Where a line is drawn in the viewport, and the line at a height of it (-1 below the last).
    QRect rowRect(int row) const;
    int rowAt(int y) const;
    // The width the widest line takes, as drawn (of the lines measured: the longest in bytes and
    // those drawn).
    int widestLine() const { return m_widest; }
    // Lines laid out to learn their width since the log was made: only lines drawn and the
    // longest, never the lines that came while the log was hidden.
    long linesMeasured() const { return m_linesMeasured; }
    // Changes when the lines are cleared: a screen reader's items of older lines are gone.
    std::uint64_t generation() const { return m_generation; }
    // The list asks for room for this many lines at least (0: no more than any scroll area).
    void setLeastLines(int lines);
    // Whether lines wait for the list to catch up.
    bool RefreshPending() const { return m_refresh.Pending(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowHeight() const;
    void scheduleRefresh();
    void refresh(bool toLastLine);
    void updateVerticalRange();
    void updateHorizontalRange();
    // Widens the sideways range for the longest line and the lines in sight, measuring only
    // those that could be wider than the widest so far.
    void measureInSight();
    void widen(double width);
    // The advances of the ASCII characters and the most a byte of another may take, whose sum
    // bounds a line's width without laying it out.
    void learnFont();
    double widthBound(const char* text, int length) const;
    void forgetWidths();
    // The layout of a long line in sight, made once while it stays in sight.
    const GenericLogLineLayout& layoutOf(int row, const char* text, int length);
    void setCurrentRow(int row);
    // Makes `row` the current line and picks as a list does: Shift from the anchor (keeping the
    // other picks with Ctrl too), Ctrl alone toggles the line (a click) or leaves the picks as
    // they are (a key), else the line alone.
    void pick(int row, Qt::KeyboardModifiers modifiers, bool ctrlToggles);
    // A list's type-ahead: letters typed soon after each other make a word; the same letter
    // again goes on to the next line that starts with it.
    void typeAhead(const QString& text);

    GenericLogLines m_lines;
    GenericLogPicks m_picks;
    CoalescedRefresh m_refresh{[this] { refresh(m_followLastLine); }};
    int m_current = -1;
    bool m_dragging = false;
    bool m_dragKeepsOthers = false;
    QString m_typed;
    QElapsedTimer m_typedAt;

    int m_measuredLength = 0; // the longest line in bytes whose width m_widest knows
    double m_widestExact = 0;
    int m_widest = 0;
    long m_linesMeasured = 0;
    std::array<double, 128> m_advances{};
    double m_otherByte = 0;
    double m_controlByte = 0; // a tab is drawn wider than any letter
    std::vector<std::pair<int, std::unique_ptr<GenericLogLineLayout>>> m_layouts;

    std::uint64_t m_generation = 0;
    int m_leastLines = 0;
    bool m_followLastLine = false;
};
