#include "GenericLogView.h"

#include "AppPaths.h"
#include "GenericLog.h"
#include "UserNotifier.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kPadding = 2; // left and right of the text, as list items have
}

GenericLogView::GenericLogView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void GenericLogView::appendLine(const char* text, int length)
{
    m_lines.append(text, length);
    m_followLastLine = true;
    scheduleRefresh();
}

void GenericLogView::appendLine(const QString& line)
{
    m_lines.append(line);
    m_followLastLine = true;
    scheduleRefresh();
}

void GenericLogView::clear()
{
    m_lines.clear();
    m_current = -1;
    m_measuredLength = 0;
    m_widest = 0;
    m_followLastLine = false;
    refresh(false);
}

QStringList GenericLogView::allLines() const
{
    QStringList all;
    all.reserve(count());
    for (int row = 0; row < count(); ++row)
        all << line(row);
    return all;
}

void GenericLogView::saveAs() const
{
    const QString chosen = userNotifier().saveFileName(QStringLiteral("Save As"),
                                                       AppPaths::savePath(GenericLog::defaultFileName()),
                                                       GenericLog::fileFilter());
    if (chosen.isEmpty())
        return;
    if (!m_lines.save(GenericLog::withDefaultExtension(chosen)))
        userNotifier().message(QStringLiteral("Unable to open log file\n"));
}

void GenericLogView::scheduleRefresh()
{
    // A hidden list has nothing to show: it catches up when it is shown.
    if (isVisible())
        m_refresh.Schedule();
}

int GenericLogView::rowHeight() const
{
    return fontMetrics().height() + 2;
}

int GenericLogView::rowsInSight() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

int GenericLogView::topRow() const
{
    return verticalScrollBar()->value();
}

void GenericLogView::updateScrollRanges()
{
    const int rows = rowsInSight();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    vertical->setRange(0, std::max(0, count() - rows));

    // Only a line longer than any measured before can widen the list.
    if (m_lines.longestLine() > m_measuredLength) {
        m_widest = std::max(m_widest, fontMetrics().horizontalAdvance(m_lines.line(m_lines.longestRow())));
        m_measuredLength = m_lines.longestLine();
    }
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
    horizontal->setRange(0, std::max(0, m_widest + 2 * kPadding - viewport()->width()));
}

void GenericLogView::refresh(bool toLastLine)
{
    m_refresh.Cancel();
    updateScrollRanges();
    if (toLastLine)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_followLastLine = false;
    viewport()->update();
}

void GenericLogView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    refresh(m_followLastLine);
}

void GenericLogView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    refresh(atEnd || m_followLastLine);
}

void GenericLogView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_measuredLength = 0;
        m_widest = 0;
        refresh(false);
    }
}

void GenericLogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int first = topRow() + event->rect().top() / height;
    const int last = std::min(count() - 1, topRow() + event->rect().bottom() / height);
    const int x = kPadding - horizontalScrollBar()->value();
    const int width = std::max(viewport()->width(), m_widest + 2 * kPadding);
    const QPalette& pal = palette();
    for (int row = first; row <= last; ++row) {
        const QRect rect(-horizontalScrollBar()->value(), (row - topRow()) * height, width, height);
        if (row == m_current) {
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            painter.fillRect(rect, pal.brush(group, QPalette::Highlight));
            painter.setPen(pal.color(group, QPalette::HighlightedText));
        } else {
            painter.setPen(pal.color(QPalette::Text));
        }
        painter.drawText(QRect(x, rect.top(), width, height), Qt::AlignLeft | Qt::AlignVCenter,
                         m_lines.line(std::size_t(row)));
    }
}

void GenericLogView::setCurrentRow(int row)
{
    if (count() == 0)
        return;
    m_current = std::clamp(row, 0, count() - 1);
    QScrollBar* vertical = verticalScrollBar();
    if (m_current < vertical->value())
        vertical->setValue(m_current);
    else if (m_current >= vertical->value() + rowsInSight())
        vertical->setValue(m_current - rowsInSight() + 1);
    viewport()->update();
}

void GenericLogView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = topRow() + int(event->position().y()) / rowHeight();
        if (row < count())
            setCurrentRow(row);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void GenericLogView::keyPressEvent(QKeyEvent* event)
{
    const int page = rowsInSight();
    switch (event->key()) {
    case Qt::Key_Up: setCurrentRow(m_current - 1); break;
    case Qt::Key_Down: setCurrentRow(m_current + 1); break;
    case Qt::Key_PageUp: setCurrentRow(m_current - page); break;
    case Qt::Key_PageDown: setCurrentRow(m_current + page); break;
    case Qt::Key_Home: setCurrentRow(0); break;
    case Qt::Key_End: setCurrentRow(count() - 1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

QSize GenericLogView::sizeHint() const
{
    const QSize hint(fontMetrics().averageCharWidth() * 40, rowHeight() * 8);
    return m_leastLines > 0 ? hint.expandedTo(minimumSizeHint()) : hint;
}

void GenericLogView::setLeastLines(int lines)
{
    m_leastLines = std::max(0, lines);
    updateGeometry();
}

QSize GenericLogView::minimumSizeHint() const
{
    return QAbstractScrollArea::minimumSizeHint().expandedTo(QSize(0, m_leastLines * rowHeight() + 2 * frameWidth()));
}
