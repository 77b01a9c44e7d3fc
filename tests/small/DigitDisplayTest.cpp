// The digit display: characters, outlines, painting through the off-screen surface.

#include "BezierFit.h"
#include "CDigiChar.h"
#include "CDigiStatic.h"
#include "CMemoryDC.h"
#include "ColorRef.h"
#include "DigitMasks.h"
#include "DigitOutlines.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using Kind = DigitMasks::Kind;

// Each row gives a character, whether fourteen-segment digits are asked for, and the expected kind
// and mask. An empty kind means Lookup must refuse the character. Digits turn into Kind::Fourteen
// only when fourteenDigits is true, while letters and punctuation are Fourteen either way.
TEST(DigitMasks, TextCharactersBecomeTheirSegmentsOrNothing)
{
    struct Row
    {
        char c;
        bool fourteenDigits;
        // An empty value marks the characters Lookup must reject, here '#', lower-case 'a' and
        // '%'.
        std::optional<Kind> kind;
        std::uint16_t mask;
    } rows[] = {
        {'0', false, Kind::Seven, 0x77},     {'1', false, Kind::Seven, 0x24},     {'4', false, Kind::Seven, 0x2E},
        {'7', false, Kind::Seven, 0x25},     {'9', false, Kind::Seven, 0x6F},     {'-', false, Kind::Seven, 0x08},
        {' ', false, Kind::Seven, 0x00},     {'0', true, Kind::Fourteen, 0x3F00}, {'2', true, Kind::Fourteen, 0x36C0},
        {'8', true, Kind::Fourteen, 0x3FC0}, {'-', true, Kind::Fourteen, 0x00C0}, {' ', true, Kind::Fourteen, 0},
        {'A', false, Kind::Fourteen, 0x3BC0}, {'G', false, Kind::Fourteen, 0x2F80}, {'K', false, Kind::Fourteen, 0x0354},
        {'N', false, Kind::Fourteen, 0x1B12}, {'Q', false, Kind::Fourteen, 0x3F10}, {'T', false, Kind::Fourteen, 0x2021},
        {'W', false, Kind::Fourteen, 0x1B18}, {'Z', false, Kind::Fourteen, 0x240C}, {'\'', false, Kind::Fourteen, 0x0001},
        {'(', false, Kind::Fourteen, 0x0014}, {')', false, Kind::Fourteen, 0x000A}, {'*', false, Kind::Fourteen, 0x00FF},
        {'+', false, Kind::Fourteen, 0x00E1}, {'/', false, Kind::Fourteen, 0x000C}, {'\\', false, Kind::Fourteen, 0x0012},
        {':', false, Kind::ColonDot, 0x3},   {'.', true, Kind::ColonDot, 0x4},    {'#', false, std::nullopt, 0},
        {'a', false, std::nullopt, 0},       {'%', true, std::nullopt, 0},
    };
    for (const Row& r : rows) {
        const auto glyph = DigitMasks::Lookup(QChar::fromLatin1(r.c), r.fourteenDigits);
        // This is an ASSERT, not an EXPECT, because a glyph found for a row with no kind would
        // make the dereference of r.kind below invalid.
        ASSERT_EQ(glyph.has_value(), r.kind.has_value()) << r.c;
        if (!glyph)
            continue;
        EXPECT_EQ(glyph->kind, *r.kind) << r.c;
        EXPECT_EQ(glyph->mask, r.mask) << r.c;
        // The same flag is passed to MakeChar as the FourteenDigits style bit, so the built
        // character must carry the mask Lookup reported.
        const auto ch = DigitMasks::MakeChar(QChar::fromLatin1(r.c), r.fourteenDigits ? CDigiChar::FourteenDigits : 0);
        EXPECT_EQ(ch->SegmentMask(), r.mask) << r.c;
        // The segment count follows the kind: 7, 14, or 3 for colon and dot characters; for
        // example ':' gives 3.
        EXPECT_EQ(ch->SegmentCount(), r.kind == Kind::Seven ? 7 : r.kind == Kind::Fourteen ? 14 : 3) << r.c;
        // Colon and dot characters are 18 units wide and all others 49. The layout checks below
        // rely on this: "12.5" is 49 + 49 + 18 + 49 = 165 units.
        EXPECT_EQ(ch->Width(), r.kind == Kind::ColonDot ? 18 : 49) << r.c;
    }
    // Style bit 3 makes a character lit-only, style bit 0 picks the rounded outlines.
    const auto lit = DigitMasks::MakeChar(QChar('8'), CDigiChar::LitOnly | CDigiChar::Rounded);
    EXPECT_TRUE(lit->IsLitOnly());
    EXPECT_EQ(lit->Segments(), DigitOutlines::SevenSegment(true));
}

TEST(DigitOutlines, TheTablesParseAndTheDerivedOutlinesAreMirrorAndFlipImages)
{
    // The prefix letters give the point types: m is 6, c is 4 and l is 2, as the next line shows.
    const CDSegment parsed = CDSegment::FromText(QStringLiteral("m(6,4) c(5,5) l(12,11)"));
    EXPECT_EQ(parsed.Points(), (std::vector<QPoint>{{6, 4}, {5, 5}, {12, 11}}));
    EXPECT_EQ(parsed.Types(), (std::vector<std::uint8_t>{6, 4, 2}));
    // A point with no prefix counts as a move when it comes first and as a line after that.
    EXPECT_EQ(CDSegment::FromText(QStringLiteral("(5,4) (12,11)")).Types(), (std::vector<std::uint8_t>{6, 2}));
    // An unknown prefix empties the whole segment; the other points are not kept either.
    EXPECT_EQ(CDSegment::FromText(QStringLiteral("(5,4) x(1,2)")).PointCount(), 0);

    // The seven-segment outlines as written down, and their images.
    const auto plain = DigitOutlines::SevenSegment(false);
    EXPECT_EQ(plain[2].Points(), (std::vector<QPoint>{{44, 6}, {44, 40}, {37, 36}, {37, 13}}));
    EXPECT_EQ(plain[4].Points(), (std::vector<QPoint>{{4, 76}, {4, 42}, {11, 46}, {11, 69}}));
    // Plain segment 5 is segment 1 mirrored across the 49-unit width and then flipped.
    EXPECT_EQ(plain[5], plain[1].Mirrored(49).Flipped());
    EXPECT_EQ(plain[6].Points(), (std::vector<QPoint>{{5, 78}, {12, 71}, {36, 71}, {43, 78}}));
    const auto rounded = DigitOutlines::SevenSegment(true);
    // The rounded set differs here: segment 5 is segment 2 flipped with no mirror.
    EXPECT_EQ(rounded[5], rounded[2].Flipped()); // flipped, not mirrored
    EXPECT_EQ(rounded[4], rounded[1].Flipped());

    // Both outline sets must keep the same fourteen-segment symmetries.
    for (bool r : {false, true}) {
        const auto s = DigitOutlines::FourteenSegment(r);
        ASSERT_EQ(s.size(), 14u);
        EXPECT_EQ(s[2], s[1].Mirrored(49));
        EXPECT_EQ(s[3], s[1].Flipped());
        EXPECT_EQ(s[4], s[1].Mirrored(49).Flipped());
        EXPECT_EQ(s[5], s[0].Flipped());
        EXPECT_EQ(s[7], s[6].Mirrored(49));
        EXPECT_EQ(s[9], s[8].Flipped());
        EXPECT_EQ(s[10], s[13].Flipped());
        EXPECT_EQ(s[11], s[8].Mirrored(49).Flipped());
        EXPECT_EQ(s[12], s[8].Mirrored(49));
        // Every segment has at least three points and stays inside the 49 x 83 design box, whose
        // coordinates run 0..48 and 0..82.
        for (const CDSegment& seg : s) {
            ASSERT_GE(seg.PointCount(), 3);
            for (const QPoint& p : seg.Points())
                EXPECT_TRUE(p.x() >= 0 && p.x() <= 48 && p.y() >= 0 && p.y() <= 82) << p.x() << "," << p.y();
        }
    }
    // Our fourteen segments do not overlap one another.
    const auto fourteen = DigitOutlines::FourteenSegment(false);
    for (std::size_t a = 0; a < fourteen.size(); ++a) {
        // Each outline is drawn at four times the design size and turned into a filled region. Any
        // pair of regions must then have an empty intersection.
        const QRegion ra(fourteen[a].Path(QRectF(0, 0, 49 * 4, 83 * 4), 49).toFillPolygon().toPolygon());
        for (std::size_t b = a + 1; b < fourteen.size(); ++b) {
            const QRegion rb(fourteen[b].Path(QRectF(0, 0, 49 * 4, 83 * 4), 49).toFillPolygon().toPolygon());
            EXPECT_TRUE(ra.intersected(rb).isEmpty()) << a << " and " << b;
        }
    }
    const auto colon = DigitOutlines::ColonDot();
    // Segment 1 of the colon set is a 9 x 9 square.
    EXPECT_EQ(colon[1].Points(), (std::vector<QPoint>{{4, 50}, {13, 50}, {13, 59}, {4, 59}}));
}

TEST(DigitOutlines, ACurveRunIsDrawnAsOneFittedCubic)
{
    // The three c points form one run between l(4,39) and l(11,36).
    const CDSegment seg = CDSegment::FromText(QStringLiteral("m(4,9) l(4,39) c(6,40) c(7,40) c(9,38) l(11,36) l(11,12)"));
    // The target rectangle equals the 49 x 83 design box, so points map one to one and can be
    // checked in design coordinates.
    const QPainterPath path = seg.Path(QRectF(0, 0, 49, 83), 49);
    int cubics = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        cubics += path.elementAt(i).type == QPainterPath::CurveToElement;
    // Three curve points yield a single CurveToElement, not one per point.
    EXPECT_EQ(cubics, 1);
    // The curve ends on the point after the run, mapped like every other point.
    EXPECT_TRUE(path.contains(QPointF(7, 25)));
    bool reachesEnd = false;
    for (int i = 0; i < path.elementCount(); ++i)
        reachesEnd = reachesEnd || QPointF(path.elementAt(i)) == QPointF(11, 36);
    EXPECT_TRUE(reachesEnd);
}

TEST(BezierFit, RecoversACubicAndKeepsStraightAndSymmetricRunsSo)
{
    // These are the end and control points of a known cubic, used to generate exact samples.
    const QPointF p0(0, 0), c1(10, 40), c2(50, 40), p3(60, 0);
    std::vector<QPointF> onCurve;
    // The parameter steps are deliberately uneven, so the fit cannot assume evenly spaced points.
    for (double t : {0.0, 0.2, 0.45, 0.7, 0.9, 1.0})
        onCurve.push_back(BezierFit::At(p0, c1, c2, p3, t));
    // With the true control points the error is about zero, which shows that Error measures how
    // far the points lie from this curve.
    EXPECT_LT(BezierFit::Error(onCurve, c1, c2), 1e-6);
    const auto fit = BezierFit::Fit(onCurve);
    // The baseline puts the controls on the end tangents extrapolated from neighbouring points:
    // 2*p1 - p0 and 2*p4 - p5. The fit must beat this error by more than a factor of four.
    const double first = BezierFit::Error(onCurve, 2 * onCurve[1] - onCurve[0], 2 * onCurve[4] - onCurve[5]);
    const double fitted = BezierFit::Error(onCurve, fit.c1, fit.c2);
    EXPECT_LT(fitted, first / 4) << first;

    // Points on a line give control points on it and no error.
    const std::vector<QPointF> line = {{0, 5}, {3, 5}, {7, 5}, {12, 5}};
    // For collinear points the fitted controls must lie on the same line, y = 5.
    const auto straight = BezierFit::Fit(line);
    EXPECT_DOUBLE_EQ(straight.c1.y(), 5);
    EXPECT_DOUBLE_EQ(straight.c2.y(), 5);
    EXPECT_LT(BezierFit::Error(line, straight.c1, straight.c2), 1e-9);

    // The search never ends worse than it started, and bends toward the points.
    const std::vector<QPointF> arch = {{0, 0}, {2, 6}, {6, 9}, {14, 9}, {18, 6}, {20, 0}};
    const auto a = BezierFit::Fit(arch);
    // The fit must do at least as well as the controls (4,12) and (16,12).
    EXPECT_LE(BezierFit::Error(arch, a.c1, a.c2), BezierFit::Error(arch, {4, 12}, {16, 12}));
    // Both controls are pulled above y = 6, toward the arch's high points.
    EXPECT_GT(a.c1.y(), 6);
    EXPECT_GT(a.c2.y(), 6);

    // Three points (one curve point): the smallest run there is.
    const std::vector<QPointF> corner = {{0, 0}, {1, 3}, {4, 4}};
    // Three points is the smallest run, and the fit must still stay within 0.05.
    const auto k = BezierFit::Fit(corner);
    EXPECT_LT(BezierFit::Error(corner, k.c1, k.c2), 0.05);
}

namespace {
// These are the lit, unlit and background colours that the display's default drawing is expected
// to produce. They are converted with fromColorRef before each comparison.
constexpr std::uint32_t kLit = 0x00FF00, kUnlit = 0x003400, kBack = 0x000000;

// A display 330 x 166: "12.5" (165 units) drawn at exactly 2 pixels a unit.
struct DigiUnderTest
{
    CDigiStatic digi;
    // The default 330 x 166 size is 165 units by 83 at 2 pixels a unit.
    explicit DigiUnderTest(const QString& text, int w = 330, int h = 166)
    {
        digi.resize(w, h);
        digi.SetText(text);
    }
    // grab renders the widget into a pixmap, so no window has to be shown.
    QImage image() { return digi.grab().toImage(); }
};

// The pixel of design point (x, y) of the character starting `units` into the text.
QPoint at(double units, double x, double y, double scale = 2, double dx = 0) { return QPoint(int(dx + (units + x) * scale), int(y * scale)); }
} // namespace

TEST(CDigiStatic, PaintsLitAndUnlitSegmentsCentredOnTheBackground)
{
    DigiUnderTest d(QStringLiteral("12.5"));
    const auto& chars = d.digi.Characters();
    ASSERT_EQ(chars.size(), 4u);
    // The dot is the third character and takes the 18-unit colon/dot width.
    EXPECT_EQ(chars[2]->Width(), 18);
    QImage img = d.image();
    // "1": the right-hand verticals lit, the top unlit, the hollow inside background.
    EXPECT_EQ(img.pixelColor(at(0, 41, 22)), fromColorRef(kLit));
    EXPECT_EQ(img.pixelColor(at(0, 41, 60)), fromColorRef(kLit));
    EXPECT_EQ(img.pixelColor(at(0, 24, 7)), fromColorRef(kUnlit));
    EXPECT_EQ(img.pixelColor(at(0, 24, 25)), fromColorRef(kBack));
    // "2": top lit, upper left unlit; the dot lit, the colon squares unlit; "5": top lit.
    EXPECT_EQ(img.pixelColor(at(49, 24, 7)), fromColorRef(kLit));
    EXPECT_EQ(img.pixelColor(at(49, 7, 25)), fromColorRef(kUnlit));
    EXPECT_EQ(img.pixelColor(at(98, 8, 72)), fromColorRef(kLit));
    EXPECT_EQ(img.pixelColor(at(98, 8, 27)), fromColorRef(kUnlit));
    EXPECT_EQ(img.pixelColor(at(116, 24, 7)), fromColorRef(kLit));

    // Wider than the text: the same drawing, centred.
    DigiUnderTest wide(QStringLiteral("12.5"), 430, 166);
    img = wide.image();
    EXPECT_EQ(img.pixelColor(at(0, 41, 22, 2, 50)), fromColorRef(kLit));
    EXPECT_EQ(img.pixelColor(at(0, 24, 7, 2, 50)), fromColorRef(kUnlit));
    // Pixel (20,80) lies in the 50-pixel left margin, so only background is painted there.
    EXPECT_EQ(img.pixelColor(20, 80), fromColorRef(kBack));

    // Outline pens are blended a quarter toward the background (style bit 4): the bottom
    // edge of a lit top segment.
    DigiUnderTest seven(QStringLiteral("7"), 98, 166);
    img = seven.image();
    // The expected pen is green at 0.75 * 255, which is 191.
    const QColor pen(0, int(0.75 * 255), 0);
    bool blended = false;
    // Rows 20 to 24 at x 48 (design x 24) are searched because the exact row of the antialiased
    // edge is not fixed.
    for (int y = 20; y <= 24; ++y)
        blended = blended || img.pixelColor(48, y) == pen;
    EXPECT_TRUE(blended);
}

TEST(CDigiStatic, StyleBitsColoursRegionAndCaption)
{
    // Lit-only: unlit segments are not drawn at all.
    DigiUnderTest d(QStringLiteral("12.5"));
    // KeepAspect is the bit 2 named below; LitOnly suppresses the unlit segments.
    d.digi.SetStyle(CDigiChar::KeepAspect | CDigiChar::LitOnly);
    QImage img = d.image();
    EXPECT_EQ(img.pixelColor(at(0, 24, 7)), fromColorRef(kBack));
    EXPECT_EQ(img.pixelColor(at(0, 41, 22)), fromColorRef(kLit));

    // Colours of the views.
    d.digi.SetColor(0xC0C0C0, 0x000000);
    d.digi.SetBkColor(0xC0C0C0);
    img = d.image();
    EXPECT_EQ(img.pixelColor(at(0, 41, 22)), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(at(0, 24, 25)), QColor(0xC0, 0xC0, 0xC0));

    // Without bit 2 the text fills the control, stretched.
    DigiUnderTest stretched(QStringLiteral("8"), 98, 300);
    stretched.digi.SetStyle(0);
    img = stretched.image();
    EXPECT_EQ(img.pixelColor(int(24 * 2), int(41 * 300.0 / 83)), fromColorRef(kLit));

    // Fourteen-segment digits (bit 1): "1" lights the two right verticals of that set.
    DigiUnderTest fourteen(QStringLiteral("1"), 98, 166);
    fourteen.digi.SetStyle(CDigiChar::KeepAspect | CDigiChar::FourteenDigits);
    EXPECT_EQ(fourteen.digi.Characters()[0]->SegmentCount(), 14);
    img = fourteen.image();
    EXPECT_EQ(img.pixelColor(at(0, 41, 22)), fromColorRef(kLit));
    // In the fourteen-segment set, design point (24,25) falls on the centre vertical, which "1"
    // leaves unlit.
    EXPECT_EQ(img.pixelColor(at(0, 24, 25)), fromColorRef(kUnlit)); // centre vertical

    // Window region: the control shrinks to the lit segments.
    DigiUnderTest region(QStringLiteral("12.5"));
    region.digi.SetStyle(CDigiChar::KeepAspect | CDigiChar::LitOnly);
    region.digi.SetWindowRegion(true);
    // The grab paints the control before its mask is read.
    region.image();
    const QRegion mask = region.digi.mask();
    EXPECT_TRUE(mask.contains(at(0, 41, 22)));
    EXPECT_FALSE(mask.contains(at(0, 24, 7)));
    EXPECT_FALSE(mask.contains(at(0, 24, 25)));
    region.digi.SetWindowRegion(false);
    // Switching the region off leaves no mask at all, not a full one.
    EXPECT_TRUE(region.digi.mask().isEmpty());

    // "?" shows the control's caption; lower case shows as capitals; "#" is skipped; an
    // empty text shows nothing.
    CDigiStatic caption;
    // Of "ab#", the lower case letters become capitals and '#' is dropped, which leaves two
    // characters.
    caption.SetWindowText(QStringLiteral("ab#"));
    ASSERT_EQ(caption.Characters().size(), 2u);
    // This is the same mask as 'A' in the character table above.
    EXPECT_EQ(caption.Characters()[0]->SegmentMask(), 0x3BC0);
    EXPECT_EQ(caption.Characters()[1]->SegmentMask(), 0x3CA1);
    caption.SetText(QString());
    EXPECT_TRUE(caption.Characters().empty());
    // Brace initialisation avoids the most vexing parse: with parentheses this line would declare
    // a function.
    DigiUnderTest empty{QString()};
    img = empty.image();
    EXPECT_EQ(img.pixelColor(at(0, 41, 22)), fromColorRef(kBack));
}

TEST(CDigiStatic, TheSameTextAgainDoesNotRepaint)
{
    // The filter only counts paint events. It returns false so the widget still paints.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    CDigiStatic digi;
    digi.resize(120, 48);
    digi.SetText(QStringLiteral("1.0"));
    digi.installEventFilter(&counter);
    digi.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&digi));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // Draining queued events after the first paint means the count starts from a quiet widget.
    QCoreApplication::processEvents();
    counter.paints = 0;
    digi.SetText(QStringLiteral("1.0"));
    // This passes the current colours back unchanged, so SetColor sees no change, just as SetText
    // did above.
    digi.SetColor(digi.UnlitColor(), digi.LitColor());
    // The 50 ms wait gives any queued repaint time to arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);
    digi.SetText(QStringLiteral("1.1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // Redraw at once: painted before the setter returns.
    counter.paints = 0;
    digi.SetRedrawAtOnce(true);
    digi.SetText(QStringLiteral("2.2"));
    // Nothing is awaited here: with SetRedrawAtOnce the paint has already happened inside SetText.
    EXPECT_GT(counter.paints, 0);
}

TEST(CMemoryDC, DrawsOffScreenAndCopiesOnceAtTheEnd)
{
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        p.setBackground(QColor(10, 20, 30));
        {
            // The rectangle uses the target's coordinates. Without copy-background, the off-screen
            // surface is first filled with the painter's background colour.
            CMemoryDC dc(&p, QRect(10, 5, 20, 10), false);
            ASSERT_TRUE(dc.IsMemory());
            // Drawing also uses target coordinates: (12,6) lies inside the rectangle that starts
            // at (10,5).
            dc->fillRect(QRect(12, 6, 2, 2), Qt::red);
            // Nothing has reached the target yet.
            EXPECT_EQ(target.pixelColor(12, 6), QColor(Qt::white));
        }
        {
            // Copy-background: the surface starts transparent, what was there shows through.
            CMemoryDC dc(&p, QRect(0, 20, 10, 10), true);
            dc->fillRect(QRect(1, 21, 1, 1), Qt::blue);
        }
    }
    // Both surfaces have been copied by the time their scopes ended.
    EXPECT_EQ(target.pixelColor(12, 6), QColor(Qt::red));
    // (20,10) was never drawn on, so it holds the background fill.
    EXPECT_EQ(target.pixelColor(20, 10), QColor(10, 20, 30)); // filled with the background
    EXPECT_EQ(target.pixelColor(9, 5), QColor(Qt::white));    // outside the rectangle
    EXPECT_EQ(target.pixelColor(1, 21), QColor(Qt::blue));
    // (5,25) lies in the copy-background rectangle but was not drawn on, so the white already
    // there shows through.
    EXPECT_EQ(target.pixelColor(5, 25), QColor(Qt::white));
}
