#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QPainter;

// A long log line laid out once, in pieces of a few hundred characters: its width is their sum
// however far past what one layout or a painter's coordinates reach (a line of a million
// characters is millions of pixels wide), and a repaint draws only the pieces in sight.
class GenericLogLineLayout
{
public:
    GenericLogLineLayout(QString text, const QFont& font);

    double width() const { return m_x.back(); }
    // Draws the pieces that fall within [clipLeft, clipRight), the line starting at `x`.
    void draw(QPainter& painter, double x, double baseline, double clipLeft, double clipRight) const;

private:
    QString m_text;
    std::vector<int> m_starts; // piece i is [m_starts[i], m_starts[i + 1]) of the text
    std::vector<double> m_x;   // where piece i starts, from the line's start; the last is the width
};
