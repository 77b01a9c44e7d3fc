/*
 * Exercises CCtrlMessageBar as a bar attached above a host widget, driving it through public calls
 * and simulated mouse, hover and leave events. Each fixture test builds a shown 400x300 window
 * whose layout holds one label, so a test can check where the client content lands once the bar
 * takes room. The tests follow one order: attach first, then show the bar or set a message, then
 * read height, margins, window size or visibility. The last test, outside the fixture, checks the
 * same placement for a main window that has a menu bar and a central widget.
 */
#include "CCtrlMessageBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {
struct MessageBarFixture : ::testing::Test
{
    // The label is parented to the window and added to its layout, and the window is shown so that
    // its geometry is real when the placement checks read it back.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        content = new QLabel(QStringLiteral("client"), window.get());
        layout->addWidget(content);
        window->resize(400, 300);
        window->show();
    }

    // The click lands in the bar's own widget, and at is in that widget's coordinates, so
    // closeRect() points can be passed as they are.
    void click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(bar.barWidget(), button, Qt::NoModifier, at);
    }

    std::unique_ptr<QWidget> window;
    // Owned by window through its Qt parent, so it is never used after window is reset.
    QLabel* content = nullptr;
    // Declared after window, so the bar is destroyed first and its destructor runs while the
    // window still exists.
    CCtrlMessageBar bar;
};
} // namespace

TEST_F(MessageBarFixture, AttachesOnceAndIsFoundThroughTheWidget)
{
    // Null is refused, the same bar cannot attach twice, and a second bar cannot take a widget
    // that already holds one; fromWidget finds the bar from the widget alone.
    EXPECT_FALSE(bar.Attach(nullptr));
    ASSERT_TRUE(bar.Attach(window.get()));
    EXPECT_FALSE(bar.Attach(window.get()));
    CCtrlMessageBar second;
    EXPECT_FALSE(second.Attach(window.get()));
    EXPECT_EQ(CCtrlMessageBar::fromWidget(window.get()), &bar);

    // Hidden or without text the bar takes no room.
    bar.ShowBar(true);
    // With no text, the visible flag is set but the height stays 0, both from the bar and from the
    // static lookup on the widget.
    EXPECT_TRUE(bar.IsBarVisible());
    EXPECT_EQ(bar.Height(), 0);
    EXPECT_EQ(CCtrlMessageBar::QueryHeight(window.get()), 0);

    // A message gives a positive height, and QueryHeight on the widget reports the same value as
    // the bar.
    bar.SetMessage(QStringLiteral("Firmware update available"));
    EXPECT_GT(bar.Height(), 0);
    EXPECT_EQ(CCtrlMessageBar::QueryHeight(window.get()), bar.Height());
    // The client content sits below the bar.
    QApplication::processEvents();
    EXPECT_GE(content->geometry().top(), bar.Height());
}

// A scoped bar attaches and shows text; its destruction must undo both the registration and the
// room it reserved, which leaves the widget free for another bar.
TEST_F(MessageBarFixture, DetachesWhenDestroyedAndForgetsAVanishedWidget)
{
    {
        CCtrlMessageBar shortLived;
        ASSERT_TRUE(shortLived.Attach(window.get()));
        shortLived.SetMessage(QStringLiteral("x"));
    }
    EXPECT_EQ(CCtrlMessageBar::fromWidget(window.get()), nullptr);
    // A top contents margin of 0 shows that the reserved room was given back.
    EXPECT_EQ(window->contentsMargins().top(), 0);
    EXPECT_TRUE(bar.Attach(window.get()));

    // Destroying the widget while the bar is attached clears AttachedWindow, and later calls on
    // the bar must still run.
    window.reset();
    EXPECT_EQ(bar.AttachedWindow(), nullptr);
    bar.SetMessage(QStringLiteral("still safe"));
}

// In single-line mode, text wider than the bar is cut and the full text becomes the bar widget's
// tool tip, while short text leaves the tool tip empty.
TEST_F(MessageBarFixture, LongSingleLineIsElidedWithToolTip)
{
    ASSERT_TRUE(bar.Attach(window.get()));
    bar.SetMessage(QStringLiteral("Short"));
    EXPECT_FALSE(bar.IsTextTruncated());
    EXPECT_TRUE(bar.barWidget()->toolTip().isEmpty());

    // Ten copies of a 38-character sentence make 380 characters, far wider than the 400-pixel
    // window.
    const QString longText = QString(QStringLiteral("A rather long notice that cannot fit. ")).repeated(10);
    bar.SetMessage(longText);
    EXPECT_TRUE(bar.IsTextTruncated());
    EXPECT_EQ(bar.barWidget()->toolTip(), longText);
    const int oneLine = bar.Height();

    // Wrapped, it needs no tool tip and grows instead.
    bar.SetMultiLine(true);
    EXPECT_FALSE(bar.IsTextTruncated());
    EXPECT_TRUE(bar.barWidget()->toolTip().isEmpty());
    EXPECT_GT(bar.Height(), oneLine);
}

// With SetResizeAttachedWindow(true) the window grows by exactly the bar's height, so the contents
// rect keeps its size; a bar of height h turns an outer height H into H + h.
TEST_F(MessageBarFixture, ResizingKeepsTheClientAreaSize)
{
    ASSERT_TRUE(bar.Attach(window.get()));
    bar.SetResizeAttachedWindow(true);
    // Taken before any message, these are the sizes that every later check returns to.
    const QSize client = window->contentsRect().size();
    const QSize outer = window->size();

    bar.SetMessage(QStringLiteral("Connected"));
    ASSERT_GT(bar.Height(), 0);
    EXPECT_EQ(window->contentsRect().size(), client);
    EXPECT_EQ(window->height(), outer.height() + bar.Height());

    bar.ShowBar(false);
    EXPECT_EQ(bar.Height(), 0);
    EXPECT_EQ(window->contentsRect().size(), client);
    EXPECT_EQ(window->size(), outer);

    // The bar's height changing while it is shown (wrapping, a new text) moves the window
    // with it, and hiding gives back exactly what was added.
    const QString longText = QString(QStringLiteral("A notice long enough to wrap. ")).repeated(12);
    // While the bar is shown its height changes twice here, first by wrapping and then by a short
    // text, and each change has to reach the window so that the final hide lands on outer.
    bar.SetMessage(longText);
    const int oneLine = bar.Height();
    bar.SetMultiLine(true);
    ASSERT_GT(bar.Height(), oneLine);
    EXPECT_EQ(window->contentsRect().size(), client);
    bar.SetMessage(QStringLiteral("Short again"));
    EXPECT_EQ(window->contentsRect().size(), client);
    bar.ShowBar(false);
    EXPECT_EQ(window->contentsRect().size(), client);
    EXPECT_EQ(window->size(), outer);
}

// Covers three paths: a left click on the close glyph hides the bar, a callback that returns true
// takes the click, and a callback that returns false lets the Hide menu open.
TEST_F(MessageBarFixture, ClicksCloseCallOrOfferHide)
{
    ASSERT_TRUE(bar.Attach(window.get()));
    bar.SetMessage(QStringLiteral("Notice"));
    ASSERT_TRUE(bar.closeRect().isValid());

    click(bar.closeRect().center());
    EXPECT_FALSE(bar.IsBarVisible());
    EXPECT_FALSE(bar.barWidget()->isVisible());

    // A callback that handles the click keeps the menu away.
    int calls = 0;
    int hit = 0;
    // The callback gets the bar, the attached widget and a hit code, and returning true marks the
    // click as handled; the last two int arguments are not checked.
    bar.SetClickCallback([&](CCtrlMessageBar* b, QWidget* w, int code, int, int) {
        EXPECT_EQ(b, &bar);
        EXPECT_EQ(w, window.get());
        hit = code;
        ++calls;
        return true;
    });
    bar.ShowBar(true);
    bool menuOpened = false;
    // Queued before the click so that it runs inside any popup's event loop; it closes whatever
    // popup is active, so the test never waits on an open menu.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    // A right press on the close glyph neither hides the bar nor counts as a click on it.
    click(bar.closeRect().center(), Qt::RightButton);
    EXPECT_TRUE(bar.IsBarVisible());
    EXPECT_EQ(calls, 0);
    // A right press at (5, 5), away from the close glyph, reaches the callback as HitBar;
    // processEvents lets the queued popup check run.
    click(QPoint(5, 5), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hit, CCtrlMessageBar::HitBar);
    EXPECT_FALSE(menuOpened);
    EXPECT_TRUE(bar.IsBarVisible());

    // Not handled: the "Hide" menu opens, and choosing it hides the bar.
    bar.SetClickCallback([](CCtrlMessageBar*, QWidget*, int, int, int) { return false; });
    QStringList entries;
    // Records the menu's entries and triggers the first one, as a user choosing it would, then
    // closes the menu.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                entries << a->text();
            menu->actions().first()->trigger();
            menu->close();
        }
    });
    // A left click on the bar body, with the callback returning false, opens the menu.
    click(QPoint(5, 5));
    EXPECT_EQ(entries, QStringList{QStringLiteral("Hide")});
    EXPECT_FALSE(bar.IsBarVisible());
}

// Highlighting on hover is off by default: the same enter event does nothing until
// SetHoverHighlight(true), and after that the glyph, the bar body and a leave event each set the
// state.
TEST_F(MessageBarFixture, HoverHighlightOnlyWhenAskedFor)
{
    ASSERT_TRUE(bar.Attach(window.get()));
    bar.SetColors(0x525252, 0xEEEEEE);
    bar.SetMessage(QStringLiteral("Hover me"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(bar.barWidget(), &enter);
    EXPECT_FALSE(bar.IsHighlighted());
    bar.SetHoverHighlight(true);
    QApplication::sendEvent(bar.barWidget(), &enter);
    EXPECT_TRUE(bar.IsHighlighted());
    // Over the close glyph the bar is not highlighted; back on the bar it is.
    QTest::mouseMove(bar.barWidget(), bar.closeRect().center());
    EXPECT_FALSE(bar.IsHighlighted());
    QTest::mouseMove(bar.barWidget(), QPoint(5, 5));
    EXPECT_TRUE(bar.IsHighlighted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.barWidget(), &leave);
    EXPECT_FALSE(bar.IsHighlighted());
}

// For a QMainWindow, the bar sits at y = 0, the menu bar is pushed down by at least the bar's
// height, and the central widget stays below the menu bar.
TEST(CCtrlMessageBar, MainWindowMenuAndClientMoveBelowTheBar)
{
    QMainWindow frame;
    frame.menuBar()->addMenu(QStringLiteral("&File"));
    frame.setCentralWidget(new QLabel(QStringLiteral("view")));
    frame.resize(500, 300);
    frame.show();
    CCtrlMessageBar bar;
    ASSERT_TRUE(bar.Attach(&frame));
    bar.SetColors(0x525252, 0xEEEEEE);
    bar.SetMessage(QStringLiteral("Notice"));
    QApplication::processEvents();
    ASSERT_GT(bar.Height(), 0);
    EXPECT_GE(frame.menuBar()->geometry().top(), bar.Height());
    EXPECT_GE(frame.centralWidget()->geometry().top(), frame.menuBar()->geometry().bottom());
    EXPECT_TRUE(bar.barWidget()->isVisible());
    EXPECT_EQ(bar.barWidget()->geometry().top(), 0);
}
