/*
 * Checks CLedButton, a lamp whose state picks from a table of two entries, each with a face
 * colour, a text colour and an optional icon. The tests cover state changes and states outside the
 * table, repainting only on change, a flash that runs for one period and goes back to the rest
 * state once a timer id is set, a filter that picks the applied state, palette changes, icon sizes
 * and placement, and the disabled look. The helpers make solid icons, count paints after an
 * action, and count pixels near a colour in a range of columns.
 */
#include "CLedButton.h"
#include "ColorRef.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>
#include <array>
#include <functional>

namespace {
constexpr std::uint32_t kRed = 0x0000FF;   // 0x00BBGGRR
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0x00FFFF;

// A solid square icon makes every painted icon pixel exactly one colour, so its place can be
// checked pixel by pixel.
QIcon solidIcon(const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A lamp on screen with a paint counter; paints that are due are flushed before each count.
struct ShownLamp
{
    CLedButton lamp{QStringLiteral("High Side Fault (INTB)")};
    PaintCounter counter;
    ShownLamp()
    {
        lamp.resize(160, 32);
        lamp.show();
        lamp.installEventFilter(&counter);
        // Flushes the paints from showing, so the first count starts from a quiet lamp.
        Flush();
    }
    void Flush() { QApplication::processEvents(); }
    int PaintsAfter(const std::function<void()>& action)
    {
        // The flush before the reset keeps paints already due from being counted for the action.
        Flush();
        counter.paints = 0;
        action();
        Flush();
        return counter.paints;
    }
};

// Compares each channel within a tolerance, default 40, because antialiased caption pixels are
// blended and never exactly the colour.
bool isNear(const QColor& c, const QColor& want, int tolerance = 40)
{
    return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
           std::abs(c.blue() - want.blue()) <= tolerance;
}

// Pixels of `image` in columns [x0, x1) near `colour`.
int countNear(const QImage& image, const QColor& colour, int x0, int x1, int tolerance = 40)
{
    int n = 0;
    // Columns are clamped to the image, so ranges running past either edge are safe.
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            n += isNear(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// An icon that exists but cannot say how big it is.
class SizelessEngine : public QIconEngine
{
public:
    // Paints nothing and reports no sizes; SetStateIcon is expected to refuse such an icon.
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QIconEngine* clone() const override { return new SizelessEngine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
};
} // namespace

// A new lamp has two states, starts in state 0, and takes its colours from the palette's Button
// and ButtonText.
TEST(CLedButton, EachStateShowsItsOwnFaceAndAStateOutsideTheTableKeepsTheCurrentOne)
{
    CLedButton lamp(QStringLiteral("Status"));
    lamp.resize(120, 30);
    EXPECT_EQ(lamp.StateCount(), 2);
    EXPECT_EQ(lamp.GetLedState(), 0);
    EXPECT_EQ(lamp.StateData(0).crFace, lamp.palette().color(QPalette::Button));
    EXPECT_EQ(lamp.StateData(1).crText, lamp.palette().color(QPalette::ButtonText));

    // The first colour is the text and the second the face, as the corner turning kRed after
    // SetLedState(1) shows.
    lamp.SetStateColors(1, kYellow, kRed);
    const QPoint corner(lamp.width() - 2, 1); // away from icon and caption
    EXPECT_EQ(lamp.grab().toImage().pixelColor(corner), lamp.palette().color(QPalette::Button));
    lamp.SetLedState(1);
    EXPECT_EQ(lamp.GetLedState(), 1);
    EXPECT_EQ(lamp.grab().toImage().pixelColor(corner), fromColorRef(kRed));

    // The table holds states 0 and 1, so 2, 7 and -1 all leave state 1 in place.
    for (int outside : {2, 7, -1}) {
        lamp.SetLedState(outside);
        EXPECT_EQ(lamp.GetLedState(), 1) << outside;
    }
    // Colours for a state outside the table are ignored.
    lamp.SetStateColors(2, kGreen, kGreen);
    EXPECT_EQ(lamp.grab().toImage().pixelColor(corner), fromColorRef(kRed));
}

TEST(CLedButton, RepaintsOnlyWhenSomethingChanges)
{
    ShownLamp shown;
    CLedButton& lamp = shown.lamp;
    // Asking for the state already shown paints nothing.
    EXPECT_EQ(shown.PaintsAfter([&] { lamp.SetLedState(0); }), 0) << "same state";
    EXPECT_GE(shown.PaintsAfter([&] { lamp.SetLedState(1); }), 1) << "new state";
    EXPECT_EQ(shown.PaintsAfter([&] { lamp.SetLedState(1); }), 0) << "same state again";
    // A request outside the table changes no state but is still shown.
    EXPECT_GE(shown.PaintsAfter([&] { lamp.SetLedState(5); }), 1) << "outside the table";
    EXPECT_EQ(lamp.GetLedState(), 1);
}

TEST(CLedButton, AFlashReturnsToTheRestStateAfterOnePeriod)
{
    CLedButton lamp;
    // Without a timer id the lamp never flashes.
    lamp.SetLedState(1);
    EXPECT_FALSE(lamp.Flashing());
    lamp.SetLedState(0);

    // With timer id 7 and a period of 20 ms, a change from rest state 0 to 1 starts a flash that
    // returns the lamp to 0.
    lamp.SetFlashTimerId(7);
    lamp.SetFlashMs(20);
    lamp.SetLedState(1);
    EXPECT_EQ(lamp.GetLedState(), 1);
    EXPECT_TRUE(lamp.Flashing());
    ASSERT_TRUE(waitUntil([&] { return lamp.GetLedState() == 0; }));
    EXPECT_FALSE(lamp.Flashing()) << "one period only";

    // Entering the rest state starts nothing, and it ends a flash that is running.
    lamp.SetFlashMs(60000);
    lamp.SetLedState(1);
    EXPECT_TRUE(lamp.Flashing());
    lamp.SetLedState(0);
    EXPECT_FALSE(lamp.Flashing());
    EXPECT_EQ(lamp.GetLedState(), 0);

    // A rest state of 1 flashes state 0 instead.
    lamp.SetRestState(1);
    lamp.SetFlashMs(20);
    lamp.SetLedState(1);
    EXPECT_FALSE(lamp.Flashing());
    lamp.SetLedState(0);
    EXPECT_TRUE(lamp.Flashing());
    ASSERT_TRUE(waitUntil([&] { return lamp.GetLedState() == 1; }));
}

TEST(CLedButton, AStateOutsideTheTableRestartsARunningFlash)
{
    CLedButton lamp;
    lamp.SetFlashTimerId(1);
    lamp.SetFlashMs(600000); // would outlast the test
    lamp.SetLedState(1);
    ASSERT_TRUE(lamp.Flashing());
    lamp.SetFlashMs(20);
    lamp.SetLedState(9); // keeps state 1, starts the (now short) period again
    EXPECT_EQ(lamp.GetLedState(), 1);
    // With the first period of 600000 ms, state 0 within the wait can come only from the restarted
    // 20 ms period.
    ASSERT_TRUE(waitUntil([&] { return lamp.GetLedState() == 0; }));
}

TEST(CLedButton, TheFilterDecidesTheStateApplied)
{
    CLedButton lamp;
    std::vector<std::array<int, 3>> asked;
    // The filter gets the requested state, the current state and a third value that is 0 in both
    // calls here; what it returns is applied instead.
    lamp.SetStateFilter([&](int requested, int current, int reserved) {
        asked.push_back({requested, current, reserved});
        return requested == 1 ? 0 : 1; // inverts
    });
    lamp.SetLedState(1);
    EXPECT_EQ(lamp.GetLedState(), 0);
    lamp.SetLedState(0);
    EXPECT_EQ(lamp.GetLedState(), 1);
    ASSERT_EQ(asked.size(), 2u);
    // The first call asks for 1 while at 0 and the filter gives 0; the second asks for 0, still at
    // 0, and gets 1.
    EXPECT_EQ(asked[0], (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(asked[1], (std::array<int, 3>{0, 0, 0}));
}

TEST(CLedButton, APaletteChangeResetsTheOwnersColours)
{
    ShownLamp shown;
    CLedButton& lamp = shown.lamp;
    lamp.SetStateColors(0, kYellow, kRed);
    lamp.SetStateColors(1, kYellow, kRed);
    QPalette palette = lamp.palette();
    palette.setColor(QPalette::Button, QColor(0, 128, 0));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    // A new palette repaints the lamp and overwrites both states' colours from SetStateColors with
    // Button and ButtonText.
    EXPECT_GE(shown.PaintsAfter([&] { lamp.setPalette(palette); }), 1);
    for (int state : {0, 1}) {
        EXPECT_EQ(lamp.StateData(state).crFace, QColor(0, 128, 0)) << state;
        EXPECT_EQ(lamp.StateData(state).crText, QColor(0, 0, 128)) << state;
    }
    EXPECT_EQ(lamp.grab().toImage().pixelColor(lamp.width() - 2, 1), QColor(0, 128, 0));
}

TEST(CLedButton, IconsTakeTheirOwnSizeAndOnlyValidOnesAreKept)
{
    CLedButton lamp;
    // Indexes 2 and -1 are outside the two-state table and are refused.
    EXPECT_FALSE(lamp.SetStateIcon(2, solidIcon(Qt::red, 16)));
    EXPECT_FALSE(lamp.SetStateIcon(-1, solidIcon(Qt::red, 16)));
    EXPECT_TRUE(lamp.SetStateIcon(0, QIcon())) << "no icon is no failure";
    EXPECT_TRUE(lamp.StateData(0).hIcon.isNull());

    ASSERT_TRUE(lamp.SetStateIcon(1, solidIcon(Qt::red, 32)));
    // The icon's size comes from its 32 by 32 pixmap.
    EXPECT_EQ(lamp.StateData(1).cxIcon, 32);
    EXPECT_EQ(lamp.StateData(1).cyIcon, 32);
    // An icon that cannot tell its size replaces the old one with none.
    EXPECT_FALSE(lamp.SetStateIcon(1, QIcon(new SizelessEngine)));
    EXPECT_TRUE(lamp.StateData(1).hIcon.isNull());
    EXPECT_EQ(lamp.StateData(1).cxIcon, 0);

    ASSERT_TRUE(lamp.SetStateIcon(1, solidIcon(Qt::red, 16)));
    // Clearing takes the icon away and resets its size; index 4 is outside the table and changes
    // nothing.
    lamp.ClearStateIcon(1);
    lamp.ClearStateIcon(4); // ignored
    EXPECT_TRUE(lamp.StateData(1).hIcon.isNull());
    EXPECT_EQ(lamp.StateData(1).cyIcon, 0);
}

TEST(CLedButton, TheIconStandsLeftOrRightWithTheCaptionThreePixelsBeside)
{
    CLedButton lamp(QStringLiteral("WWWW"));
    lamp.resize(160, 40);
    lamp.SetStateColors(0, kGreen, 0xFFFFFF);
    ASSERT_TRUE(lamp.SetStateIcon(0, solidIcon(Qt::red, 32)));
    const QColor green = fromColorRef(kGreen);

    // On the 160 by 40 lamp the 32-pixel icon fills columns 0 to 31 and, centred, rows 4 to 35, so
    // (1, 2) lies above it on the white face.
    QImage image = lamp.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(31, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::white)) << "icon centred vertically, 32 high";
    EXPECT_EQ(image.pixelColor(158, 20), QColor(Qt::white));
    EXPECT_EQ(countNear(image, green, 32, 35), 0) << "gap of 3 pixels";
    EXPECT_GT(countNear(image, green, 35, 80), 0) << "caption right of the gap";

    lamp.SetLeftText(true);
    image = lamp.grab().toImage();
    // With the caption on the left, the icon moves to columns 128 to 159, which is 160 minus 32.
    EXPECT_EQ(image.pixelColor(158, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(128, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(127, 20), QColor(Qt::white));
    // Columns 125 to 127 are the 3-pixel gap before the icon, so no caption pixel falls there or
    // on the icon.
    EXPECT_EQ(countNear(image, green, 125, 160), 0) << "no caption over or beside the icon";
    EXPECT_GT(countNear(image, green, 0, 125), 0);

    // Right-aligned with the icon left, the caption ends at the right edge.
    lamp.SetLeftText(false);
    lamp.SetTextAlignment(Qt::AlignRight);
    image = lamp.grab().toImage();
    // With AlignRight, the caption moves from just after the gap to the right end of the lamp.
    EXPECT_EQ(countNear(image, green, 35, 90), 0);
    EXPECT_GT(countNear(image, green, 110, 160), 0);
}

TEST(CLedButton, ADisabledLampIsEngravedAndItsIconGreyed)
{
    CLedButton lamp(QStringLiteral("WWWW"));
    lamp.resize(160, 40);
    lamp.SetStateColors(0, kRed, 0xFFFFFF);
    ASSERT_TRUE(lamp.SetStateIcon(0, solidIcon(Qt::blue, 16)));
    const QColor red = fromColorRef(kRed);

    const QImage enabled = lamp.grab().toImage();
    // The 16-pixel icon ends at column 15, and the 3-pixel gap puts the caption from column 19 on.
    EXPECT_GT(countNear(enabled, red, 19, 160), 0);
    EXPECT_EQ(enabled.pixelColor(8, 20), QColor(Qt::blue));

    lamp.setEnabled(false);
    const QImage disabled = lamp.grab().toImage();
    EXPECT_NE(disabled, enabled);
    EXPECT_EQ(countNear(disabled, red, 19, 160), 0) << "no state colour on a disabled lamp";
    // The disabled caption is looked for in the palette's Dark colour, with a tighter tolerance of
    // 20.
    EXPECT_GT(countNear(disabled, lamp.palette().color(QPalette::Dark), 19, 160, 20), 0) << "shadow text";
    EXPECT_NE(disabled.pixelColor(8, 20), QColor(Qt::blue)) << "icon in the disabled look";
}
