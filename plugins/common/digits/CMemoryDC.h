#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <memory>

// An off-screen drawing surface over a painter: everything drawn through it lands in a pixmap
// of the rectangle's size, which is copied onto the target in one go when the surface goes
// away, so a control that repaints often does not flicker. On a printer it draws straight
// onto the target.
class CMemoryDC
{
public:
    // `copyBackground`: the surface starts transparent, so what the target holds shows
    // through; otherwise it starts filled with the target's background colour.
    CMemoryDC(QPainter* target, const QRect& rect, bool copyBackground);
    // Over the target's clip box (its whole device when it does not clip).
    CMemoryDC(QPainter* target, bool copyBackground);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    QPainter* operator->() { return m_painter; }
    QPainter& Painter() { return *m_painter; }
    bool IsMemory() const { return m_memory; }
    QRect Rect() const { return m_rect; }

private:
    QPainter* m_target;
    QRect m_rect;
    bool m_memory;
    QPixmap m_bitmap;
    std::unique_ptr<QPainter> m_own;
    QPainter* m_painter;
};
