/*
 * Draws the lines of a GenericLogLines store straight onto the viewport, one row each; the
 * vertical scroll bar counts lines and the horizontal one counts pixels. Appending only stores a
 * line and schedules a refresh. The refresh sets the vertical range, scrolls to the last line when
 * asked, measures the lines in sight and repaints. Widths come from a per-byte upper bound, so
 * most lines are never laid out. Mouse and key input go through pick(), which moves the current
 * row and updates a GenericLogPicks.
 */
#include "GenericLogView.h"

#include "AppPaths.h"
#include "GenericLog.h"
#include "GenericLogAccessible.h"
#include "GenericLogLineLayout.h"
#include "UserNotifier.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr int kPadding = 2; // left and right of the text, as list items have
// Longer lines (in bytes) are laid out in pieces and drawn piece by piece, only those in sight.
constexpr int kShortLine = 512;
} // namespace

GenericLogView::GenericLogView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A screen reader reads the log as a list of its lines.
    static const bool readable = [] {
        // The static installs the factory once for the whole process, on the first view built.
        QAccessible::installFactory(&GenericLogAccessible::create);
        return true;
    }();
    Q_UNUSED(readable);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Fills the byte advances that widthBound needs before any line is measured.
    learnFont();
}

GenericLogView::~GenericLogView() = default;

void GenericLogView::appendLine(const char* text, int length)
{
    m_lines.append(text, length);
    // Makes the scheduled refresh, or showEvent if the view is hidden, scroll to the newest line.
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
    m_picks.clear();
    m_current = -1;
    m_dragging = false;
    ++m_generation;
    // Widths are forgotten so the sideways range can shrink again.
    forgetWidths();
    m_followLastLine = false;
    // Runs at once rather than scheduled; refresh cancels any pending one, so an empty list is not
    // scrolled later.
    refresh(false);
}

QStringList GenericLogView::allLines() const
{
    QStringList all;
    all.reserve(count());
    m_lines.visit(0, [&](const char* text, int length) {
        all << QString::fromUtf8(text, length);
        return true;
    });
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

QString GenericLogView::pickedText() const
{
    // Straight from the store into one buffer: a million picked lines make one string.
    QByteArray text;
    bool first = true;
    for (const GenericLogPicks::Range& range : m_picks.ranges()) {
        int row = range.first;
        m_lines.visit(std::size_t(range.first), [&](const char* line, int length) {
            if (row++ > range.last)
                return false;
            if (!first)
                text.append('\n');
            first = false;
            text.append(line, length);
            return true;
        });
    }
    return QString::fromUtf8(text);
}

void GenericLogView::copyPicked() const
{
    const QString text = pickedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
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

QRect GenericLogView::rowRect(int row) const
{
    return {0, (row - topRow()) * rowHeight(), viewport()->width(), rowHeight()};
}

int GenericLogView::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = topRow() + y / rowHeight();
    return row < count() ? row : -1;
}

void GenericLogView::updateVerticalRange()
{
    const int rows = rowsInSight();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    // The range counts top lines, so the last line can reach the bottom: 1000 lines with 20 in
    // sight give 0 to 980, and fewer lines than fit give 0.
    vertical->setRange(0, std::max(0, count() - rows));
}

void GenericLogView::updateHorizontalRange()
{
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
    // In pixels: the widest line plus the padding on both sides, less what the viewport shows.
    horizontal->setRange(0, std::max(0, m_widest + 2 * kPadding - viewport()->width()));
}

void GenericLogView::forgetWidths()
{
    m_measuredLength = 0;
    m_widestExact = 0;
    m_widest = 0;
    m_layouts.clear();
}

double GenericLogView::widthBound(const char* text, int length) const
{
    // Each byte adds the most it can take, so the bound is never below the drawn width. A line
    // whose bound does not exceed m_widest need not be laid out.
    double bound = 0;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        bound += byte >= 0x80 ? m_otherByte : byte < 0x20 ? m_controlByte : m_advances[byte];
    }
    return bound;
}

void GenericLogView::widen(double width)
{
    // The range only grows; the exact width is kept so that later comparisons do not drift by
    // rounding.
    if (width <= m_widestExact)
        return;
    m_widestExact = width;
    // A scroll bar counts in an int.
    m_widest = int(std::min<double>(std::ceil(width), INT_MAX / 2));
}

const GenericLogLineLayout& GenericLogView::layoutOf(int row, const char* text, int length)
{
    // A linear search is enough, since measureInSight drops the layouts of lines out of sight.
    // Each layout is held by a unique_ptr, so a returned reference stays valid while others are
    // added.
    for (const auto& [laidOut, layout] : m_layouts)
        if (laidOut == row)
            return *layout;
    ++m_linesMeasured;
    m_layouts.emplace_back(row, std::make_unique<GenericLogLineLayout>(QString::fromUtf8(text, length), font()));
    return *m_layouts.back().second;
}

void GenericLogView::learnFont()
{
    const QFontMetricsF metrics(font());
    // Only the 128 ASCII advances are kept. widthBound maps bytes from 0x80 to m_otherByte and
    // bytes below 0x20 to m_controlByte.
    for (int c = 0; c < 128; ++c)
        m_advances[std::size_t(c)] = metrics.horizontalAdvance(QChar(c));
    // No byte of a character beyond ASCII draws wider than the font's widest character (one of
    // two, three or four bytes has that much room two, three or four times); a tab goes at most
    // to the next tab stop; kerning only narrows a line.
    m_otherByte = std::max<qreal>(1, metrics.maxWidth());
    m_controlByte = std::max<qreal>(m_otherByte, 8 * metrics.horizontalAdvance(QLatin1Char(' ')));
}

void GenericLogView::measureInSight()
{
    const QFontMetricsF metrics(font());
    // The lines in sight, the one partly in sight at the bottom too.
    const int first = topRow();
    // One past the rows that fit, to count the partial one, and capped at the last line, so an
    // empty log skips the visit.
    const int last = std::min(count() - 1, first + rowsInSight());
    int row = first;
    if (first <= last) {
        m_lines.visit(std::size_t(first), [&](const char* text, int length) {
            if (row > last)
                return false;
            // A long line's layout is made here and reused by paintEvent. A short line is measured
            // exactly only if its bound could exceed the widest so far.
            if (length > kShortLine) {
                widen(layoutOf(row, text, length).width());
            } else if (widthBound(text, length) > m_widest) { // the range already covers the rest
                ++m_linesMeasured;
                widen(metrics.horizontalAdvance(QString::fromUtf8(text, length)));
            }
            ++row;
            return true;
        });
    }
    // The longest line in bytes is most often the widest, wherever it is.
    if (m_lines.longestLine() > m_measuredLength) {
        m_measuredLength = m_lines.longestLine();
        const auto longest = int(m_lines.longestRow());
        if (longest < first || longest > last) {
            const QString text = m_lines.line(std::size_t(longest));
            ++m_linesMeasured;
            widen(GenericLogLineLayout(text, font()).width());
        }
    }
    // Layouts are kept only while their lines are in sight.
    std::erase_if(m_layouts, [&](const auto& layout) { return layout.first < first || layout.first > last; });
    updateHorizontalRange();
}

void GenericLogView::refresh(bool toLastLine)
{
    // Cancelling first keeps a scheduled refresh from redoing this work. m_followLastLine is reset
    // because the view has now caught up.
    m_refresh.Cancel();
    updateVerticalRange();
    m_followLastLine = false;
    if (toLastLine) {
        QScrollBar* vertical = verticalScrollBar();
        // Measured once, below, not once more for the scroll.
        const QSignalBlocker quiet(vertical);
        vertical->setValue(vertical->maximum());
    }
    measureInSight();
    viewport()->update();
}

void GenericLogView::scrollContentsBy(int, int dy)
{
    // A sideways scroll leaves the same lines in sight, so only a vertical one measures again;
    // either way the whole viewport is repainted.
    if (dy != 0)
        measureInSight();
    viewport()->update();
}

void GenericLogView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Lines added while hidden were only stored; showing the view catches up, to the last line if
    // any came.
    refresh(m_followLastLine);
}

void GenericLogView::resizeEvent(QResizeEvent* event)
{
    // A view scrolled to its last line stays there when the viewport's height changes.
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    QAbstractScrollArea::resizeEvent(event);
    refresh(atEnd || m_followLastLine);
}

void GenericLogView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Every line is measured again in the new font.
        learnFont();
        forgetWidths();
        refresh(false);
    }
}

void GenericLogView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GenericLogView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GenericLogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int top = topRow();
    // Only the rows the paint rect touches are drawn; dividing its bottom by the row height
    // includes a row that is only partly in sight.
    const int first = top + event->rect().top() / height;
    const int last = std::min(count() - 1, top + event->rect().bottom() / height);
    if (first > last)
        return;
    const QFontMetrics metrics = fontMetrics();
    const int width = viewport()->width();
    const double x = kPadding - horizontalScrollBar()->value();
    // Centres the text in the row, which is two pixels taller than the font.
    const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    int row = first;
    m_lines.visit(std::size_t(first), [&](const char* text, int length) {
        if (row > last)
            return false;
        const QRect rect(0, (row - top) * height, width, height);
        const bool picked = m_picks.contains(row);
        if (picked)
            painter.fillRect(rect, pal.brush(group, QPalette::Highlight));
        painter.setPen(pal.color(group, picked ? QPalette::HighlightedText : QPalette::Text));
        // A long line draws only its pieces between 0 and the viewport width. A short line is
        // skipped when its width bound ends left of the viewport.
        if (length > kShortLine)
            layoutOf(row, text, length).draw(painter, x, rect.top() + baseline, 0, width);
        else if (x >= 0 || x + widthBound(text, length) > 0) // not scrolled out of sight to the left
            painter.drawText(QPointF(x, rect.top() + baseline), QString::fromUtf8(text, length));
        // The focus frame marks the current line only while the view has focus, and is drawn over
        // the highlight when the line is picked.
        if (row == m_current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect;
            focus.backgroundColor = pal.color(group, picked ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        ++row;
        return true;
    });
}

void GenericLogView::setCurrentRow(int row)
{
    if (count() == 0)
        return;
    row = std::clamp(row, 0, count() - 1);
    const bool moved = row != m_current;
    m_current = row;
    QScrollBar* vertical = verticalScrollBar();
    if (m_current < vertical->value())
        vertical->setValue(m_current);
    else if (m_current >= vertical->value() + rowsInSight())
        vertical->setValue(m_current - rowsInSight() + 1);
    viewport()->update();
    if (moved && hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_current);
        QAccessible::updateAccessibility(&focus);
    }
}

void GenericLogView::pick(int row, Qt::KeyboardModifiers modifiers, bool ctrlToggles)
{
    if (count() == 0)
        return;
    // Clamping lets keys such as PageDown past the end land on the last line.
    row = std::clamp(row, 0, count() - 1);
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (modifiers & Qt::ShiftModifier) {
        // Shift with nothing picked yet picks from the current line.
        if (m_picks.anchor() < 0 && m_current >= 0)
            m_picks.extendTo(m_current, ctrl);
        m_picks.extendTo(row, ctrl);
    } else if (ctrl && ctrlToggles) {
        m_picks.toggle(row);
    } else if (!ctrl) {
        m_picks.pickOne(row);
    }
    setCurrentRow(row);
    viewport()->update();
}

void GenericLogView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    if (row < 0) {
        // Below the last line: a plain click picks nothing.
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            m_picks.clear();
            viewport()->update();
        }
    } else {
        pick(row, event->modifiers(), true);
        m_dragging = true;
        // Taken at the press: a drag keeps the earlier picks only if Ctrl was held then, whatever
        // is held while moving.
        m_dragKeepsOthers = event->modifiers() & Qt::ControlModifier;
    }
    event->accept();
}

void GenericLogView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || count() == 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragged past the top or the bottom: the list scrolls along, a line at a time.
    const int y = int(event->position().y());
    // Above the top counts as the line before it, and below the viewport as a line past the
    // bottom, so setCurrentRow scrolls one line per move. setCurrentRow clamps the row itself.
    const int row = y < 0 ? topRow() - 1 : topRow() + y / rowHeight();
    m_picks.extendTo(std::clamp(row, 0, count() - 1), m_dragKeepsOthers);
    setCurrentRow(row);
    event->accept();
}

void GenericLogView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}

void GenericLogView::typeAhead(const QString& text)
{
    // The word starts over when the pause since the last key exceeds the platform's keyboard input
    // interval.
    if (!m_typedAt.isValid() || m_typedAt.elapsed() > QGuiApplication::styleHints()->keyboardInputInterval())
        m_typed.clear();
    m_typed += text;
    m_typedAt.start();
    // The same letter again goes on to the next line that starts with it; a new word starts
    // after the current line; a longer word may still be the current line's.
    const bool sameLetter = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    const QString wanted = sameLetter ? m_typed.right(1) : m_typed;
    const bool next = sameLetter || m_typed.size() == 1;
    const std::size_t from = std::size_t(std::max(0, next ? m_current + 1 : m_current));
    const std::size_t found = m_lines.findStartingWith(from, wanted);
    if (found < m_lines.count())
        pick(int(found), {}, false);
}

void GenericLogView::keyPressEvent(QKeyEvent* event)
{
    // Copy and Select All are matched by key sequence before any navigation key.
    if (event == QKeySequence::Copy) {
        copyPicked();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        m_picks.pickAll(count());
        viewport()->update();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int page = rowsInSight();
    const int current = m_current;
    int row = 0;
    switch (event->key()) {
    case Qt::Key_Up: row = current < 0 ? 0 : current - 1; break;
    case Qt::Key_Down: row = current + 1; break;
    case Qt::Key_PageUp: row = current - page; break;
    case Qt::Key_PageDown: row = std::max(current, 0) + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count() - 1; break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        event->accept();
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    default: {
        const bool typing = m_typedAt.isValid() &&
                            m_typedAt.elapsed() <= QGuiApplication::styleHints()->keyboardInputInterval();
        // While a word is being typed, a plain Space falls through to type-ahead as part of the
        // word.
        if (event->key() == Qt::Key_Space && !(typing && modifiers == Qt::NoModifier)) {
            // Space picks the current line; with Ctrl it toggles it.
            if (current >= 0)
                pick(current, modifiers, true);
            event->accept();
            return;
        }
        const QString text = event->text();
        // Only printable text without Ctrl, Alt or Meta goes to type-ahead; any other key is left
        // to the scroll area.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            typeAhead(text);
            event->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    }
    // Keys pick without Ctrl toggling, so Ctrl with a navigation key moves the current line and
    // keeps the picks.
    pick(row, modifiers, false);
    event->accept();
}

QSize GenericLogView::sizeHint() const
{
    // Forty average characters by eight lines, grown to the minimum hint when a least line count
    // is set.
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
