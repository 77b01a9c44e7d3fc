#include "CWrapGroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

CWrapGroupBox::CWrapGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

int CWrapGroupBox::TitleIndent() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this).left();
}

QStringList CWrapGroupBox::TitleLines(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = width - 2 * TitleIndent();
    QStringList lines;
    QString line;
    for (const QString& word : title().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer + QLatin1Char(' ')) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

int CWrapGroupBox::ExtraHeight(int width) const
{
    return int(TitleLines(width).size() - 1) * fontMetrics().height();
}

QSize CWrapGroupBox::sizeHint() const
{
    // The title on one line where there is room for it, as a plain group box has it.
    return QGroupBox::minimumSizeHint().expandedTo(QGroupBox::sizeHint());
}

QSize CWrapGroupBox::minimumSizeHint() const
{
    int widest = 0;
    for (const QString& word : title().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word + QLatin1Char(' ')));
    // The contents' least, below the title's lines at the present width (the plain box adds
    // its title's whole width to this).
    const QSize contents = QWidget::minimumSizeHint();
    return {std::max(contents.width(), 2 * TitleIndent() + widest), contents.height()};
}

void CWrapGroupBox::changeEvent(QEvent* event)
{
    // The plain box sets its margins anew for a new style or font: ours follow.
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        PlaceContents();
}

void CWrapGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    PlaceContents();
}

void CWrapGroupBox::PlaceContents()
{
    // Below the first line where the style puts the contents, and the lines added.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect contents = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    QMargins margins = contentsMargins();
    const int top = contents.top() - option.rect.top() + ExtraHeight(width());
    if (margins.top() == top)
        return;
    margins.setTop(top);
    setContentsMargins(margins);
}

void CWrapGroupBox::paintEvent(QPaintEvent* event)
{
    const QStringList lines = TitleLines(width());
    if (lines.size() < 2) {
        QGroupBox::paintEvent(event);
        return;
    }
    // The style draws each line as a title of its own, moved down by the lines before it: the
    // last one with the frame, ending where the box ends.
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const int line = fontMetrics().height();
    for (int i = 0; i < lines.size(); ++i) {
        QStyleOptionGroupBox part = option;
        part.text = lines[i];
        part.rect.setHeight(option.rect.height() - i * line);
        if (i + 1 < lines.size())
            part.subControls = QStyle::SC_GroupBoxLabel;
        painter.save();
        painter.translate(0, i * line);
        style()->drawComplexControl(QStyle::CC_GroupBox, &part, &painter, this);
        painter.restore();
    }
}
