#pragma once

#include "CoalescedRefresh.h"
#include "GenericLogLines.h"

#include <QAbstractScrollArea>

// The session log list of the generic device's views ("Single Command" and "Batch
// Commands"). A continuous run adds lines per word as fast as the dongle answers, for hours:
// adding a line only stores it, and the list catches up (scrolled to its last line, as the log
// always is after a new line) at most once per screen refresh, drawing only the lines in
// sight. A current line can be picked with the mouse or the keys, as in any list.
class GenericLogView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GenericLogView(QWidget* parent = nullptr);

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
    int currentRow() const { return m_current; }
    // The first line in sight (tests and the view's own keys), and how many lines are.
    int topRow() const;
    int rowsInSight() const;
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
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowHeight() const;
    void scheduleRefresh();
    void refresh(bool toLastLine);
    void updateScrollRanges();
    void setCurrentRow(int row);

    GenericLogLines m_lines;
    CoalescedRefresh m_refresh{[this] { refresh(m_followLastLine); }};
    int m_current = -1;
    int m_measuredLength = 0; // longest line whose width the horizontal range knows
    int m_widest = 0;
    int m_leastLines = 0;
    bool m_followLastLine = false;
};
