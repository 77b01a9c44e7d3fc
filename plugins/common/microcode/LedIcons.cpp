#include "LedIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace microcode {

QIcon LedIcons::Lamp(const QColor& colour)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A highlight up and to the left makes it read as a lamp rather than a dot.
    QRadialGradient glow(QPointF(kSize * 0.38, kSize * 0.35), kSize * 0.6);
    glow.setColorAt(0.0, colour.lighter(170));
    glow.setColorAt(0.6, colour);
    glow.setColorAt(1.0, colour.darker(160));
    painter.setBrush(glow);
    painter.setPen(QPen(colour.darker(220), 1));
    painter.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    painter.end();
    return QIcon(pixmap);
}

} // namespace microcode
