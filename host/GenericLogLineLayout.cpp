#include "GenericLogLineLayout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kPiece = 256; // characters a piece, about a screen's width of text
}

GenericLogLineLayout::GenericLogLineLayout(QString text, const QFont& font) : m_text(std::move(text))
{
    const QFontMetricsF metrics(font);
    const int size = int(m_text.size());
    m_starts.push_back(0);
    m_x.push_back(0);
    for (int start = 0; start < size;) {
        int end = std::min(size, start + kPiece);
        // A character of two code units, or a mark, stays with the letter before it.
        while (end < size && (m_text[end].isLowSurrogate() || m_text[end].isMark()))
            ++end;
        m_x.push_back(m_x.back() + metrics.horizontalAdvance(m_text.mid(start, end - start)));
        m_starts.push_back(end);
        start = end;
    }
}

void GenericLogLineLayout::draw(QPainter& painter, double x, double baseline, double clipLeft, double clipRight) const
{
    // The first piece that ends right of clipLeft.
    auto piece = std::size_t(std::upper_bound(m_x.begin() + 1, m_x.end(), clipLeft - x) - m_x.begin()) - 1;
    for (; piece + 1 < m_x.size() && x + m_x[piece] < clipRight; ++piece) {
        const int start = m_starts[piece];
        painter.drawText(QPointF(x + m_x[piece], baseline), m_text.mid(start, m_starts[piece + 1] - start));
    }
}
