#pragma once

#include "WidthFirstLayout.h"

#include <vector>

// Boxes side by side, in reading order, as many to a line as fit at their least widths; the
// rest go on the next line. A line's boxes share its width (each at least its hint where the
// line has room for that) and take the height of its tallest box. So a wide window shows the
// boxes in one line, and a narrow one in two rather than scroll sideways.
class TAMBOR_API BoxFlowLayout : public WidthFirstLayout
{
public:
    using WidthFirstLayout::WidthFirstLayout;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed
    {
        QLayoutItem* item;
        QRect rect; // inside the margins, from (0, 0)
    };
    std::vector<Placed> Arrange(int width) const;
};
