#include "CColorStatic.h"

#include "ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

CColorStatic::CColorStatic(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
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
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setAccessibleName(shown);
    CaptionChanged();
    update();
}

void CColorStatic::CaptionChanged()
{
    updateGeometry();
}

QSize CColorStatic::sizeHint() const
{
    QString shown = m_caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 400, 400), Qt::AlignCenter, shown);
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
        painter.fillRect(contentsRect(), fromColorRef(m_bkColor));
        if (!m_caption.isEmpty()) {
            QString shown = m_caption;
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            painter.setPen(fromColorRef(m_textColor));
            painter.drawText(contentsRect(), Qt::AlignCenter, shown);
        }
    }
    QFrame::paintEvent(event);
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
