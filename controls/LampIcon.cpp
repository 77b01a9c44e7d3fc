/*
 * Paints a round lamp icon: a radial gradient from a light to a dark shade of one colour, with a
 * darker outline.
 */
#include "LampIcon.h"

#include "ColorRef.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

QIcon LampIcon::Make(std::uint32_t colorRef, int size)
{
    const QColor colour = fromColorRef(colorRef);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp(0.5, 0.5, size - 1.0, size - 1.0);
    // The focal point a third in from the top-left puts the lightest shade upper left.
    QRadialGradient light(lamp.center(), lamp.width() / 2, lamp.topLeft() + QPointF(lamp.width() / 3, lamp.height() / 3));
    light.setColorAt(0, colour.lighter(170));
    light.setColorAt(1, colour.darker(130));
    painter.setBrush(light);
    painter.setPen(QPen(colour.darker(200), 1));
    painter.drawEllipse(lamp);
    painter.end();
    return QIcon(pixmap);
}
