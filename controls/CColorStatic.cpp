#include "CColorStatic.h"

#include "ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

CColorStatic::CColorStatic(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The cell covers itself whole (its colour inside, the panel around it): a new colour
    // repaints the cell alone, never the bar or the form beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CColorStatic::CColorStatic(const QString& caption, QWidget* parent) : CColorStatic(parent)
{
    SetWindowText(caption);
}

void CColorStatic::SetState(bool on)
{
    m_bkColor = on ? m_setColor : kWhite;
    update();
}

void CColorStatic::SetBkColor(std::uint32_t colorRef)
{
    m_bkColor = colorRef & 0xFFFFFF;
    update();
}

void CColorStatic::SetTextColor(std::uint32_t colorRef)
{
    m_textColor = colorRef & 0xFFFFFF;
    update();
}

void CColorStatic::SetWindowText(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_shownCaption = caption;
    m_shownCaption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setAccessibleName(m_shownCaption);
    CaptionChanged();
    update();
}

void CColorStatic::CaptionChanged()
{
    updateGeometry();
}

QSize CColorStatic::sizeHint() const
{
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 400, 400), Qt::AlignCenter, m_shownCaption);
    return QSize(qMax(22, text.width() + 8), qMax(20, text.height() + 6));
}

QSize CColorStatic::minimumSizeHint() const
{
    return QSize(12, 12);
}

void CColorStatic::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        PaintBackground(painter);
        if (!m_shownCaption.isEmpty()) {
            painter.setPen(fromColorRef(m_textColor));
            painter.drawText(contentsRect(), Qt::AlignCenter, m_shownCaption);
        }
    }
    QFrame::paintEvent(event);
}

void CColorStatic::PaintBackground(QPainter& painter) const
{
    // The panel's edge is drawn over the form's own background, as when the form showed
    // through; the inside takes the cell's colour.
    painter.fillRect(rect(), palette().window());
    painter.fillRect(contentsRect(), fromColorRef(m_bkColor));
}

void CColorStatic::press()
{
    if (!m_readOnly) {
        m_bkColor = (m_bkColor != kWhite) ? kWhite : m_setColor;
        update();
        Q_EMIT toggled(IsSet());
    }
    Q_EMIT clicked();
}

void CColorStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press();
    event->accept();
}

void CColorStatic::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press();
    event->accept();
}
