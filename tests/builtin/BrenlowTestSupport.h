#pragma once

#include "BrenlowViewClasses.h"
#include "CBrenlowBaseView.h"
#include "CColorStatic.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brenlowtest {

// A view as the frame makes one: created from the group's runtime class, given its initial
// update, then shown.
template <typename View = CBrenlowBaseView>
std::unique_ptr<View> openView(const QString& group)
{
    CFormView* created = CFormView::CreateFromClass(BrenlowViewClasses::viewClass(group), nullptr);
    auto* view = qobject_cast<View*>(created);
    if (!view) {
        delete created;
        ADD_FAILURE() << "no view for " << group.toStdString();
        return nullptr;
    }
    view->InitialUpdate();
    view->show();
    return std::unique_ptr<View>(view);
}

// Delivers the replies the fake host posted.
inline void deliverReplies()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

// Sets the row's cells to `data` by clicking the cells that differ.
inline void clickRowTo(CBrenlowBaseView& view, int row, std::uint8_t data)
{
    for (int bit = 0; bit < 8; ++bit) {
        CColorStatic* cell = view.Cell(row, bit);
        if (cell->IsSet() != (((data >> bit) & 1) != 0))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
}

// The row as the cells show it.
inline std::uint8_t rowShows(const CBrenlowBaseView& view, int row)
{
    std::uint8_t data = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const CColorStatic* cell = view.Cell(row, bit);
        if (cell->BkColor() == CColorStatic::kLightBlue)
            data = static_cast<std::uint8_t>(data | (1u << bit));
        else
            EXPECT_EQ(cell->BkColor(), CColorStatic::kWhite) << "row " << row << " bit " << bit;
    }
    return data;
}

inline void click(QPushButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace brenlowtest
