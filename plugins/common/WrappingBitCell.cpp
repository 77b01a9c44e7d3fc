/*
 * Draws a framed, coloured caption cell whose text wraps, and sizes it from the caption.
 * minimumSizeHint makes room for the widest word. sizeHint widens that to the preferred width, or
 * else to the one-line caption width capped at kNaturalMax. heightForWidth gives the wrapped
 * text's height plus padding and frame. The constructor's height-for-width policy makes layouts
 * ask for it.
 */
#include "WrappingBitCell.h"

#include "ColorRef.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>

namespace {
constexpr int kPadX = 4;       // each side, inside the frame
constexpr int kPadY = 3;
constexpr int kNaturalMax = 84; // wider captions wrap rather than widen the whole row
constexpr int kMinWidth = 22;
constexpr int kMinHeight = 20;
constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

WrappingBitCell::WrappingBitCell(const QString& caption, QWidget* parent) : CColorStatic(caption, parent)
{
    setToolTip(ShownText());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString WrappingBitCell::ShownText() const
{
    QString shown = GetWindowText();
    // CRLF becomes one newline, so a line break is measured and drawn once.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

int WrappingBitCell::WidestWord() const
{
    int widest = 0;
    // An all-whitespace caption yields 0, leaving the kMinWidth floor.
    const QStringList words = ShownText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& w : words)
        widest = qMax(widest, fontMetrics().horizontalAdvance(w));
    return widest;
}

QSize WrappingBitCell::TextSize(int width) const
{
    // qMax(1, width) guards against a zero or negative inner width when the cell is narrower than
    // its padding and frame.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), 1000), kFlags, ShownText());
    return r.size();
}

QSize WrappingBitCell::minimumSizeHint() const
{
    const int w = qMax(kMinWidth, WidestWord() + 2 * kPadX + 2 * frameWidth());
    return QSize(w, heightForWidth(w));
}

void WrappingBitCell::SetPreferredWidth(int width)
{
    m_preferredWidth = width;
    updateGeometry();
}

QSize WrappingBitCell::sizeHint() const
{
    int w = minimumSizeHint().width();
    if (m_preferredWidth > 0) {
        w = qMax(w, m_preferredWidth);
    } else {
        // For example, a 120-pixel one-line caption is capped to 84, which gives 84 + 8 plus the
        // frame. The text then wraps instead of widening the row.
        const int natural = fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, ShownText()).width();
        w = qMax(w, qMin(natural, kNaturalMax) + 2 * kPadX + 2 * frameWidth());
    }
    return QSize(w, heightForWidth(w));
}

int WrappingBitCell::heightForWidth(int width) const
{
    const int inner = width - 2 * kPadX - 2 * frameWidth();
    return qMax(kMinHeight, TextSize(inner).height() + 2 * kPadY + 2 * frameWidth());
}

void WrappingBitCell::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QFrame opens its own on the same widget. The
        // frame is drawn last, outside the filled contents rect.
        QPainter painter(this);
        painter.fillRect(contentsRect(), fromColorRef(BkColor()));
        const QString shown = ShownText();
        if (!shown.isEmpty()) {
            painter.setPen(fromColorRef(TextColor()));
            painter.drawText(contentsRect().adjusted(kPadX, 0, -kPadX, 0), kFlags, shown);
        }
    }
    QFrame::paintEvent(event);
}

void WrappingBitCell::changeEvent(QEvent* event)
{
    // Every size hint depends on the font metrics, so layouts must query the cell again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    CColorStatic::changeEvent(event);
}
