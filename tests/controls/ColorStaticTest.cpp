/*
 * Checks the colour cell that shows one bit: clicks toggle it unless it is read-only, SetState
 * sets it on read-only cells too and always repaints, and an owner's set colour is used by both
 * clicks and SetState. A double click toggles once per press, caption line breaks change the
 * height, and a new colour repaints only the cell, which must paint every one of its pixels
 * opaque. The helpers read what was really painted from a grab, and they count paint and
 * double-click events through an event filter that passes every event on.
 */
#include "CColorStatic.h"
#include "CWrapBitCell.h"
#include "ColorRef.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Samples the centre of an off-screen grab, so the test sees the painted colour and not the stored
// one; for the 40 by 30 cells used here that is pixel (20, 15).
QColor shownBackground(CColorStatic& cell)
{
    const QImage image = cell.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Only counts events; eventFilter returns false, so the watched widget still gets every event and
// counting leaves its behaviour unchanged.
struct EventCounter : QObject
{
    int doubleClicks = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 or 0, so each event adds to at most one of the two counts.
        doubleClicks += event->type() == QEvent::MouseButtonDblClick;
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

TEST(CColorStatic, ClicksToggleUnlessReadOnly)
{
    // Each row gives a start colour, the read-only flag and a click count, and expects IsSet and
    // the number of toggled signals afterwards.
    struct Row
    {
        const char* what;
        std::uint32_t start; // 0: a new cell
        bool readOnly;
        int clicks;
        bool expectSet;
        int expectToggles;
    } rows[] = {
        {"new cell", 0, false, 0, false, 0},
        {"one click", 0, false, 1, true, 1},
        {"two clicks", 0, false, 2, false, 2},
        {"owner colour reads 1", 0xFF0000, false, 0, true, 0},
        {"owner colour, click", 0x123456, false, 1, false, 1},
        {"read-only ignores clicks", 0, true, 3, false, 0},
        {"read-only keeps owner colour", 0xFAC896, true, 1, true, 0},
    };
    // A new cell for each row, so neither clicks nor colours carry over from one row to the next.
    for (const Row& r : rows) {
        CColorStatic cell(QStringLiteral("IGN2\r\n0/1"));
        cell.resize(40, 30);
        // A start of 0 leaves the cell's own background; the "owner colour reads 1" row shows that
        // any other colour given by SetBkColor reads as set.
        if (r.start)
            cell.SetBkColor(r.start);
        cell.SetReadOnly(r.readOnly);
        QSignalSpy clicked(&cell, &CColorStatic::clicked);
        QSignalSpy toggled(&cell, &CColorStatic::toggled);
        for (int i = 0; i < r.clicks; ++i)
            QTest::mouseClick(&cell, Qt::LeftButton);
        EXPECT_EQ(cell.IsSet(), r.expectSet) << r.what;
        EXPECT_EQ(toggled.count(), r.expectToggles) << r.what;
        // Every click is reported, so views that listen for clicks hear them all.
        EXPECT_EQ(clicked.count(), r.clicks) << r.what;
    }
}

TEST(CColorStatic, SetStateWorksOnReadOnlyCellsAndPaintsTheBit)
{
    CColorStatic cell;
    cell.resize(40, 30);
    cell.SetReadOnly(true);
    // Before any SetState, a read-only cell paints kWhite.
    EXPECT_EQ(shownBackground(cell), fromColorRef(CColorStatic::kWhite));
    cell.SetState(true);
    EXPECT_TRUE(cell.IsSet());
    // With no set colour from the owner, SetState(true) uses 0xFAC896.
    EXPECT_EQ(cell.BkColor(), 0xFAC896u);
    // 0xFAC896 is light blue RGB(150, 200, 250), not orange.
    EXPECT_EQ(shownBackground(cell), QColor(150, 200, 250));
    cell.SetState(false);
    EXPECT_FALSE(cell.IsSet());
    EXPECT_EQ(shownBackground(cell), QColor(255, 255, 255));
}

TEST(CColorStatic, AnOwnersSetColourIsUsedByClicksAndSetState)
{
    CColorStatic cell;
    cell.resize(40, 30);
    cell.SetSetColor(0xFF0000); // blue
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_EQ(cell.BkColor(), 0xFF0000u);
    // In the 0x00BBGGRR order used by ColorRef, 0xFF0000 is pure blue, so the grab shows (0, 0,
    // 255).
    EXPECT_EQ(shownBackground(cell), QColor(0, 0, 255));
    QTest::mouseClick(&cell, Qt::LeftButton);
    // The second click clears the bit back to kWhite, not to any earlier colour.
    EXPECT_EQ(cell.BkColor(), CColorStatic::kWhite);
    cell.SetState(true);
    EXPECT_EQ(cell.BkColor(), 0xFF0000u);
    // Any colour but white still reads as a set bit, and a click clears it.
    cell.SetBkColor(0xFAC896);
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_FALSE(cell.IsSet());
}

TEST(CColorStatic, SetStateRedrawsEvenWhenTheBitIsUnchanged)
{
    // Owners call SetState to repaint a cell whose look they changed, without changing its bit.
    for (bool on : {false, true}) {
        CColorStatic cell;
        cell.resize(40, 30);
        // The state is given before the cell is shown, so the later SetState(on) asks for the bit
        // it already has.
        cell.SetState(on);
        EventCounter counter;
        cell.installEventFilter(&counter);
        cell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
        QCoreApplication::processEvents(); // nothing else is pending now
        // The first paint has come and nothing is pending, so any paint counted from here on is
        // caused by the next SetState.
        counter.paints = 0;
        cell.SetState(on);
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; })) << on;
        EXPECT_EQ(cell.IsSet(), on);
    }
}

TEST(CColorStatic, FastDoubleClickTogglesOncePerPress)
{
    CColorStatic cell;
    cell.resize(40, 30);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    QSignalSpy toggled(&cell, &CColorStatic::toggled);
    EventCounter counter;
    cell.installEventFilter(&counter);
    // Sends press, release, double-click and release through the window, as a real double click
    // arrives.
    QTest::mouseDClick(cell.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    ASSERT_EQ(counter.doubleClicks, 1); // the real double-click path was taken
    // Each of the two presses toggles once: set, then clear again.
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_FALSE(cell.IsSet());
}

TEST(CColorStatic, CaptionLineBreaks)
{
    CColorStatic cell;
    cell.SetWindowText(QStringLiteral("Do\r\n5"));
    EXPECT_EQ(cell.GetWindowText(), QStringLiteral("Do\r\n5")); // kept as the owner gave it
    EXPECT_EQ(cell.accessibleName(), QStringLiteral("Do\n5"));  // shown on two lines
    // The height hint with two caption lines, to compare against one line.
    const int twoLines = cell.sizeHint().height();
    cell.SetWindowText(QStringLiteral("Do5"));
    EXPECT_LT(cell.sizeHint().height(), twoLines);
}

TEST(CColorStatic, ANewColourRepaintsTheCellAloneWhichCoversItselfWhole)
{
    // A word bar repaints a lamp for every word; the form beneath must not be drawn again.
    struct Row
    {
        const char* what;
        std::function<CColorStatic*(QWidget*)> make;
    } rows[] = {
        {"bit cell", [](QWidget* parent) { return new CColorStatic(QStringLiteral("7"), parent); }},
        {"wrapping bit cell", [](QWidget* parent) { return new CWrapBitCell(QStringLiteral("OL Current Sink Enable"), parent); }},
    };
    for (const Row& r : rows) {
        QWidget form;
        form.resize(200, 120);
        CColorStatic* cell = r.make(&form);
        cell->setGeometry(20, 20, 90, 60);
        EventCounter formPaints;
        EventCounter cellPaints;
        form.installEventFilter(&formPaints);
        cell->installEventFilter(&cellPaints);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << r.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return cellPaints.paints > 0; })) << r.what;
        QCoreApplication::processEvents();
        // Counts start from zero after the first show, so only paints from SetState are counted.
        formPaints.paints = cellPaints.paints = 0;

        cell->SetState(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cellPaints.paints > 0; })) << r.what;
        QCoreApplication::processEvents();
        // The form got no paint event, so the cell's change did not redraw what lies beneath it.
        EXPECT_EQ(formPaints.paints, 0) << r.what;

        // Opaque is only honest when every pixel is painted: nothing of a transparent
        // canvas may show through, the panel's edge included.
        QImage canvas(cell->size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so any pixel the cell does not
        // paint stays transparent.
        cell->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        int seeThrough = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                seeThrough += qAlpha(canvas.pixel(x, y)) != 255;
        EXPECT_EQ(seeThrough, 0) << r.what;
    }
}
