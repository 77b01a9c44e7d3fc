#pragma once

#include "FrameworkApi.h"

#include <QLayout>
#include <vector>

// The base of layouts that place their items by the width they get and take the height that
// needs (rows of cells, boxes that flow): it keeps the items, and grows sideways.
class TAMBOR_API WidthFirstLayout : public QLayout
{
public:
    explicit WidthFirstLayout(QWidget* parent = nullptr);
    ~WidthFirstLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    void setSpacing(int spacing) override;

protected:
    // The item at `index` is about to leave the layout.
    virtual void Taking(int index);
    // The room between items: the layout's spacing, or as a grid's would be by default, the
    // style's room between widgets side by side.
    int Gap() const;
    // The height `item` takes when it is `width` wide: that for the width where its height
    // follows its width, else its hint's (never less than its least).
    static int HeightAt(const QLayoutItem* item, int width);

    std::vector<QLayoutItem*> m_items;

private:
    int m_spacing = -1; // -1: the style's
};
