#pragma once

#include "CoalescedRefresh.h"
#include "GenericLogModel.h"

#include <QSet>
#include <QTableView>

#include <array>

// The session log list of the generic device's views ("Single Command" and "Batch
// Commands"). A continuous run adds lines per word as fast as the dongle answers, for hours:
// adding a line only stores it, and the list catches up (scrolled to its last line, as the log
// always is after a new line) at most once per screen refresh, drawing only the lines in
// sight. As in any list, lines can be picked with the mouse or the keys (several with Shift
// or Ctrl), copied with Ctrl+C, found by typing their first letters, and read by a screen
// reader. A table of one column: its rows cost the same at the millionth line as at the first.
class GenericLogView : public QTableView
{
    Q_OBJECT
public:
    explicit GenericLogView(QWidget* parent = nullptr);

    void appendLine(const char* text, int length);
    void appendLine(const QString& line);
    void clear();

    int count() const { return int(m_model.lines().count()); }
    QString line(int row) const { return m_model.lines().line(std::size_t(row)); }
    const GenericLogLines& lines() const { return m_model.lines(); }
    // Every line, first to last, those not drawn yet included.
    QStringList allLines() const;
    // The log's Save: asks the user for a file and writes every line to it; a file that cannot
    // be written is reported and the log stays.
    void saveAs() const;
    // The line with the keyboard focus, -1 for none.
    int currentRow() const;
    // The picked lines, first to last, one a line: what Ctrl+C copies.
    QString pickedText() const;
    void copyPicked() const;
    // The first line in sight (tests and the view's own keys), and how many lines are.
    int topRow() const;
    int rowsInSight() const;
    // The width the widest line takes, as drawn.
    int widestLine() const { return m_widest; }
    // The list asks for room for this many lines at least (0: no more than any scroll area).
    void setLeastLines(int lines);
    // Whether lines wait for the list to catch up.
    bool RefreshPending() const { return m_refresh.Pending(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Home and End go to the first and the last line, as in a list (a table's go along the row).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    int rowHeight() const;
    void scheduleRefresh();
    void refresh(bool toLastLine);
    // Widens the line's column for the lines not measured yet.
    void measureNewLines();
    // No line is measured yet: the widest is found again from the first line on.
    void forgetWidths();
    void fitColumn();
    void applyFont();

    GenericLogModel m_model;
    CoalescedRefresh m_refresh{[this] { refresh(m_followLastLine); }};
    std::size_t m_measuredRows = 0; // lines whose width m_widest knows
    int m_widest = 0;
    qreal m_widestExact = 0;
    // The advance of each ASCII character and the most any byte of another may take, in the
    // log's font: their sum bounds a line's width without laying it out.
    std::array<qreal, 128> m_advances{};
    qreal m_otherByte = 0;
    // Lines laid out lately, by their hash: a run repeats its lines, and one as wide as the
    // widest is not laid out again.
    QSet<std::size_t> m_measuredLines;
    int m_leastLines = 0;
    bool m_followLastLine = false;
};
