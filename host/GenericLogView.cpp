#include "GenericLogView.h"

#include "AppPaths.h"
#include "GenericLog.h"
#include "UserNotifier.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Room beside the text in its cell: the item's own margins and a little air.
int cellPadding(const QWidget* widget)
{
    return 2 * (widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1) + 4;
}
} // namespace

GenericLogView::GenericLogView(QWidget* parent) : QTableView(parent)
{
    setModel(&m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyFont();
}

void GenericLogView::applyFont()
{
    verticalHeader()->setDefaultSectionSize(rowHeight());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
}

void GenericLogView::appendLine(const char* text, int length)
{
    m_model.lines().append(text, length);
    m_followLastLine = true;
    scheduleRefresh();
}

void GenericLogView::appendLine(const QString& line)
{
    m_model.lines().append(line);
    m_followLastLine = true;
    scheduleRefresh();
}

void GenericLogView::clear()
{
    m_model.clear();
    forgetWidths();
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
    if (!m_model.lines().save(GenericLog::withDefaultExtension(chosen)))
        userNotifier().message(QStringLiteral("Unable to open log file\n"));
}

int GenericLogView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString GenericLogView::pickedText() const
{
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList picked;
    picked.reserve(rows.size());
    for (int row : rows)
        picked << line(row);
    return picked.join(QLatin1Char('\n'));
}

void GenericLogView::copyPicked() const
{
    const QString text = pickedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void GenericLogView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copyPicked();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex GenericLogView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int rows = m_model.rowCount();
    if (rows > 0 && action == MoveHome)
        return m_model.index(0, 0);
    if (rows > 0 && action == MoveEnd)
        return m_model.index(rows - 1, 0);
    return QTableView::moveCursor(action, modifiers);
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

void GenericLogView::forgetWidths()
{
    m_measuredRows = 0;
    m_widest = 0;
    m_widestExact = 0;
    m_measuredLines.clear();
}

void GenericLogView::measureNewLines()
{
    const std::size_t total = m_model.lines().count();
    if (m_measuredRows >= total)
        return;
    const QFontMetricsF metrics(font());
    if (m_otherByte == 0) {
        for (int c = 0; c < 128; ++c)
            m_advances[std::size_t(c)] = metrics.horizontalAdvance(QChar(c));
        // No byte of a character beyond ASCII draws wider than the font's widest character
        // (one of two, three or four bytes has that much room two, three or four times).
        m_otherByte = std::max<qreal>(1, metrics.maxWidth());
    }
    // A line is laid out only when the sum of its characters' advances (which kerning only
    // narrows) could pass the widest so far, and it is not one laid out lately: a run's lines
    // cost a sum each, not a layout.
    m_model.lines().visit(m_measuredRows, [&](const char* text, int length) {
        qreal bound = 0;
        for (int i = 0; i < length && bound <= m_widestExact; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // A tab or another control character is laid out its own way: always measured.
            bound += byte >= 0x80 ? m_otherByte : byte < 0x20 ? 1e9 : m_advances[byte];
        }
        if (bound <= m_widestExact)
            return true;
        const std::size_t hash = qHash(QByteArrayView(text, length));
        if (m_measuredLines.contains(hash))
            return true;
        if (m_measuredLines.size() >= 4096)
            m_measuredLines.clear();
        m_measuredLines.insert(hash);
        m_widestExact = std::max(m_widestExact, metrics.horizontalAdvance(QString::fromUtf8(text, length)));
        return true;
    });
    m_widest = int(std::ceil(m_widestExact));
    m_measuredRows = total;
}

void GenericLogView::fitColumn()
{
    const int wanted = std::max(m_widest + cellPadding(this), viewport()->width());
    if (columnWidth(0) != wanted)
        setColumnWidth(0, wanted);
}

void GenericLogView::refresh(bool toLastLine)
{
    m_refresh.Cancel();
    measureNewLines();
    m_model.catchUp();
    fitColumn();
    if (toLastLine)
        scrollToBottom();
    m_followLastLine = false;
}

void GenericLogView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    refresh(m_followLastLine);
}

void GenericLogView::resizeEvent(QResizeEvent* event)
{
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    QTableView::resizeEvent(event);
    refresh(atEnd || m_followLastLine);
}

void GenericLogView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyFont();
        // Every line is measured again in the new font, once.
        m_otherByte = 0;
        forgetWidths();
        refresh(false);
    }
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
    return QTableView::minimumSizeHint().expandedTo(QSize(0, m_leastLines * rowHeight() + 2 * frameWidth()));
}
