#pragma once

#include "FrameworkApi.h"

#include <QLayout>
#include <vector>

// Boxes side by side, in reading order, as many to a line as fit at their least widths; the
// rest go on the next line. A line's boxes share its width (each at least its hint where the
// line has room for that) and take the height of its tallest box. So a wide window shows the
// boxes in one line, and a narrow one in two rather than scroll sideways.
class TAMBOR_API BoxFlowLayout : public QLayout
{
public:
    explicit BoxFlowLayout(QWidget* parent = nullptr);
    ~BoxFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed
    {
        QLayoutItem* item;
        QRect rect; // inside the margins, from (0, 0)
    };
    std::vector<Placed> Arrange(int width) const;
    int Gap() const;

    std::vector<QLayoutItem*> m_items;
};
