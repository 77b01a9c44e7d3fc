#include "PulseShapePicture.h"

#include "JorvanePulseTests.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace jorvane {

namespace {
struct Segment
{
    bool high;
    double width; // relative
    const char* label;
};

// Low, first pulse t1, pause t2, second pulse t3, low. The double pulse charges with a long
// first pulse and switches once more briefly; the short-circuit tests pulse into the fault
// twice with a short pause.
std::vector<Segment> segments(int test)
{
    switch (test) {
    case JorvanePulseTests::DoublePulse:
        return {{false, 0.6, ""}, {true, 3.0, "t1"}, {false, 1.2, "t2"}, {true, 1.2, "t3"}, {false, 0.6, ""}};
    case JorvanePulseTests::ShortCircuit:
    case JorvanePulseTests::ShortCircuit2:
        return {{false, 0.6, ""}, {true, 1.8, "t1"}, {false, 1.2, "t2"}, {true, 1.8, "t3"}, {false, 0.6, ""}};
    default:
        return {};
    }
}
} // namespace

QPixmap PulseShapePicture::Draw(int test, QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    const std::vector<Segment> parts = segments(test);
    if (parts.empty())
        return picture;

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = 6.0;
    const double highY = margin + 4.0;
    const double lowY = size.height() * 0.62;
    const double labelY = size.height() - margin;
    double total = 0;
    for (const Segment& s : parts)
        total += s.width;
    const double scale = (size.width() - 2 * margin) / total;

    QPainterPath wave;
    double x = margin;
    wave.moveTo(x, parts.front().high ? highY : lowY);
    QFont font = painter.font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.85));
    painter.setFont(font);
    for (const Segment& s : parts) {
        const double y = s.high ? highY : lowY;
        wave.lineTo(x, y); // the edge
        const double end = x + s.width * scale;
        wave.lineTo(end, y);
        if (*s.label) {
            // The interval under the signal, with its name.
            painter.setPen(QPen(Qt::darkGray, 1.0, Qt::DashLine));
            painter.drawLine(QPointF(x, lowY + 3), QPointF(x, labelY - 10));
            painter.drawLine(QPointF(end, lowY + 3), QPointF(end, labelY - 10));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x, labelY - 12, end - x, 12), Qt::AlignCenter, QString::fromLatin1(s.label));
        }
        x = end;
    }
    painter.setPen(QPen(QColor(0, 0, 160), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    return picture;
}

} // namespace jorvane
