/*
 * Draws a fixed-size picture of one SPI type's timing: a chip-select line, four clock cycles
 * between the chip-select edges, a bus-style data trace and dotted markers on the edges where data
 * are valid. Every x and y position comes from the constants here and the public ones in the
 * class. The only inputs that change the picture are the three booleans of TypeInfo.
 */
#include "SpiWaveformPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The clock cycles start at x 64, 94, 124 and 154 and are 30 px wide, and all of them lie inside
// the chip-select low span from 52 to 196.
constexpr int kLeft = 40;
constexpr int kRight = 208;
constexpr int kCsHighY = 14, kCsLowY = 32;
constexpr int kDataHighY = 94, kDataLowY = 114;
constexpr int kCsFall = 52, kCsRise = 196;
constexpr int kFirstCycle = 64, kCycle = 30, kCycles = 4;
} // namespace

QImage SpiWaveformPicture::render(const SpiSheetData::TypeInfo& type)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(2, kCsHighY, 36, kCsLowY - kCsHighY), Qt::AlignVCenter, QStringLiteral("CSB"));
    p.drawText(QRect(2, ClockHighY, 36, ClockLowY - ClockHighY), Qt::AlignVCenter, QStringLiteral("CLK"));
    p.drawText(QRect(2, kDataHighY, 38, kDataLowY - kDataHighY), Qt::AlignVCenter, QStringLiteral("DI/DO"));

    QPen trace(Qt::black, 1);
    p.setPen(trace);

    // Chip select: asserted low for the whole transfer.
    QPainterPath cs;
    cs.moveTo(kLeft, kCsHighY);
    cs.lineTo(kCsFall, kCsHighY);
    cs.lineTo(kCsFall, kCsLowY);
    cs.lineTo(kCsRise, kCsLowY);
    cs.lineTo(kCsRise, kCsHighY);
    cs.lineTo(kRight, kCsHighY);
    p.drawPath(cs);

    // Clock: each cycle leaves the idle level and comes back to it.
    const int idleY = type.clockIdleHigh ? ClockHighY : ClockLowY;
    const int activeY = type.clockIdleHigh ? ClockLowY : ClockHighY;
    const bool leadingRises = !type.clockIdleHigh;
    QPainterPath clk;
    clk.moveTo(kLeft, idleY);
    for (int i = 0; i < kCycles; ++i) {
        const int lead = kFirstCycle + i * kCycle;
        const int trail = lead + kCycle / 2;
        clk.lineTo(lead, idleY);
        clk.lineTo(lead, activeY);
        clk.lineTo(trail, activeY);
        clk.lineTo(trail, idleY);
    }
    clk.lineTo(kRight, idleY);
    p.drawPath(clk);

    // Returns the leading edge when the wanted direction matches the leading one, and otherwise
    // the trailing edge half a cycle later. For a clock idling low, the falling edge of cycle 1 is
    // at 94 + 15 = 109.
    const auto edgeX = [&](int cycle, bool rising) {
        const int lead = kFirstCycle + cycle * kCycle;
        return rising == leadingRises ? lead : lead + kCycle / 2;
    };

    // Data: a bus drawing that crosses over at every toggle edge during the transfer.
    std::vector<int> changes{kCsFall};
    for (int i = 0; i < kCycles; ++i) {
        const int x = edgeX(i, type.toggleOnRising);
        // A toggle edge less than 4 px after the previous change is dropped so that two crossings
        // cannot overlap; the first edge at 64 is kept because 64 > 52 + 3.
        if (x > changes.back() + 3)
            changes.push_back(x);
    }
    changes.push_back(kCsRise);
    const int mid = (kDataHighY + kDataLowY) / 2;
    p.drawLine(kLeft, mid, changes.front() - 3, mid);
    p.drawLine(changes.back() + 3, mid, kRight, mid);
    // Each span between two changes is drawn as two parallel lines, joined at both ends by slanted
    // crossings 3 px to each side of the change.
    for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
        const int a = changes[i], b = changes[i + 1];
        p.drawLine(a - 3, mid, a + 3, kDataHighY);
        p.drawLine(a - 3, mid, a + 3, kDataLowY);
        p.drawLine(a + 3, kDataHighY, b - 3, kDataHighY);
        p.drawLine(a + 3, kDataLowY, b - 3, kDataLowY);
        p.drawLine(b - 3, kDataHighY, b + 3, mid);
        p.drawLine(b - 3, kDataLowY, b + 3, mid);
    }

    // Valid edges: dotted markers from the clock edge down through the data.
    QPen marker(QColor(0, 0, 200), 1, Qt::DotLine);
    p.setPen(marker);
    for (int i = 0; i < kCycles; ++i) {
        const int x = edgeX(i, type.validOnRising);
        p.drawLine(x, ClockHighY - 4, x, kDataLowY + 4);
        // Arrowhead pointing in the edge's direction.
        const int tip = type.validOnRising ? ClockHighY + 2 : ClockLowY - 2;
        const int back = type.validOnRising ? tip + 5 : tip - 5;
        p.setPen(QPen(QColor(0, 0, 200), 1));
        p.drawLine(x, tip, x - 3, back);
        p.drawLine(x, tip, x + 3, back);
        p.setPen(marker);
    }
    // Painting is finished on the image before it is returned.
    p.end();
    return image;
}
