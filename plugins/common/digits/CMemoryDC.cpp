/*
 * Implements the off-screen surface. The constructor decides whether to buffer and sets up a
 * pixmap painter offset to the rectangle. The destructor copies the pixmap onto the target, so all
 * drawing must finish before the object goes out of scope.
 */
#include "CMemoryDC.h"

#include <QPaintDevice>

namespace {
QRect clipBox(QPainter* target)
{
    // The clip rectangle is widened to whole pixels; with no device the box is empty, so drawing
    // goes straight to the target.
    if (target->hasClipping())
        return target->clipBoundingRect().toAlignedRect();
    const QPaintDevice* device = target->device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}
} // namespace

CMemoryDC::CMemoryDC(QPainter* target, bool copyBackground) : CMemoryDC(target, clipBox(target), copyBackground) {}

CMemoryDC::CMemoryDC(QPainter* target, const QRect& rect, bool copyBackground)
    : m_target(target), m_rect(rect), m_memory(true), m_painter(target)
{
    const QPaintDevice* device = target->device();
    // A null device, a printer or an empty rectangle means drawing goes straight through the
    // target painter.
    m_memory = device && device->devType() != QInternal::Printer && !rect.isEmpty();
    if (!m_memory)
        return;
    const qreal ratio = device->devicePixelRatioF();
    // The pixmap is sized in device pixels: 120 by 48 at ratio 2 is 240 by 96.
    m_bitmap = QPixmap((QSizeF(rect.size()) * ratio).toSize());
    m_bitmap.setDevicePixelRatio(ratio);
    if (copyBackground)
        m_bitmap.fill(Qt::transparent);
    else
        m_bitmap.fill(target->background().color());
    m_own = std::make_unique<QPainter>(&m_bitmap);
    m_own->setBackground(target->background());
    m_own->setBackgroundMode(copyBackground ? Qt::TransparentMode : Qt::OpaqueMode);
    m_own->setRenderHints(target->renderHints());
    // The shift lets callers keep drawing in the target's coordinates.
    m_own->translate(-rect.topLeft());
    m_painter = m_own.get();
}

CMemoryDC::~CMemoryDC()
{
    if (!m_memory)
        return;
    // The pixmap's painter is ended before the pixmap is drawn onto the target.
    m_own->end();
    m_target->drawPixmap(m_rect.topLeft(), m_bitmap);
}
