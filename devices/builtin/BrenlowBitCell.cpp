/*
 * A colour static cell sized to its word-wrapped caption; sizing, CaptionRect and painting share
 * ShownText and the wrap flags, so the measured and the drawn layouts match.
 */
#include "BrenlowBitCell.h"

#include "ColorRef.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace {
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
}

BrenlowBitCell::BrenlowBitCell(const QString& caption, QWidget* parent) : CColorStatic(caption, parent) {}

QString BrenlowBitCell::ShownText() const
{
    QString shown = GetWindowText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QRect BrenlowBitCell::CaptionRect(const QRect& area) const
{
    return fontMetrics().boundingRect(area, kTextFlags, ShownText());
}

QSize BrenlowBitCell::sizeHint() const
{
    const QString shown = ShownText();
    const QFontMetrics metrics = fontMetrics();
    // A single word wider than the wrap width keeps its own line whole.
    int widestWord = 0;
    for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widestWord = qMax(widestWord, metrics.horizontalAdvance(word));
    // The one-line width in a practically unbounded area; e.g. a 150-pixel caption whose widest
    // word is 50 wraps at 72, while a 40-pixel caption stays 40 wide.
    const int oneLine = metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, shown).width();
    const int width = qMax(widestWord, qMin(oneLine, WrapWidth));
    // qMax keeps the area at least 1 pixel wide when the caption is empty.
    const QRect text = CaptionRect(QRect(0, 0, qMax(width, 1), 4000));
    return QSize(qMax(22, text.width() + 8), qMax(20, text.height() + 6));
}

QSize BrenlowBitCell::minimumSizeHint() const
{
    return sizeHint();
}

void BrenlowBitCell::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own block so it has ended before QFrame::paintEvent paints the
        // frame on the same widget.
        QPainter painter(this);
        painter.fillRect(contentsRect(), fromColorRef(BkColor()));
        const QString shown = ShownText();
        if (!shown.isEmpty()) {
            painter.setPen(fromColorRef(TextColor()));
            painter.drawText(contentsRect(), kTextFlags, shown);
        }
    }
    // The frame, drawn like every other bit cell's.
    QFrame::paintEvent(event);
}
