#include "LampIcon.h"

#include "ColorRef.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>

QIcon LampIcon::Make(std::uint32_t colorRef, int size)
{
    size = std::max(size, 4);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = fromColorRef(colorRef);
    const QRectF disc(0.5, 0.5, size - 1.0, size - 1.0);
    QRadialGradient shade(disc.center() - QPointF(size / 6.0, size / 6.0), size / 1.6);
    shade.setColorAt(0.0, colour.lighter(170));
    shade.setColorAt(0.5, colour);
    shade.setColorAt(1.0, colour.darker(160));
    painter.setBrush(shade);
    painter.setPen(QPen(colour.darker(250), 1.0));
    painter.drawEllipse(disc);
    painter.end();
    return QIcon(pixmap);
}
