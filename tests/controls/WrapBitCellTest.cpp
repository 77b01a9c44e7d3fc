/*
 * Tests CWrapBitCell, a bit cell whose caption wraps to fit the cell. A cell is either flexible,
 * with a height that depends on its width, or given a fixed wrap width, and then its two size
 * hints are equal. Each test checks the size hints against the caption's own measures: never
 * narrower than its widest word, and the drawn caption inside the contents rect at each size
 * tried. ShareHeight and ShareWidth group cells so that a row keeps one height or one least width,
 * and FitLongWords lets a caption break at underscores or shrink its font instead of widening the
 * cell.
 */
#include "CWrapBitCell.h"

#include <QApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The captions cover one character, plain words, CRLF breaks with and without a following space,
// underscores, and one long word with no break.
const char* const kCaptions[] = {
    "x", "HSD Mode", "OL Current Sink Enable", "Thres-\r\nhold\r\n3", "DIS\r\n SHUT DOWN",
    "Override I Wet0", "WAKE_B VDDQ Check", "Supercalifragilisticexpialidocious",
};

// Splits the shown caption on any whitespace, CR and LF included, and returns the widest word's
// pixel advance in the cell's font; this is the lower bound the tests put on cell widths.
int widestWord(const CWrapBitCell& cell)
{
    int widest = 0;
    for (const QString& word : cell.ShownText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        widest = qMax(widest, cell.fontMetrics().horizontalAdvance(word));
    return widest;
}

// The caption, as painted, lies inside the cell's contents at that size.
::testing::AssertionResult captionFits(CWrapBitCell& cell, QSize size)
{
    // Resizing first makes contentsRect match the new size, less any frame and margins, before the
    // caption rect is asked for.
    cell.resize(size);
    const QRect area = cell.contentsRect();
    const QRect caption = cell.CaptionRect(area);
    if (area.contains(caption))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cell.ShownText().toStdString() << " needs " << caption.width() << "x"
                                         << caption.height() << " in " << area.width() << "x" << area.height();
}

// A flexible cell reports height-for-width. Its minimum is at least as wide as the widest word and
// no shorter than its preferred size, and its preferred width stays within 20 pixels of the larger
// of the widest word and kDefaultWrapWidth.
TEST(CWrapBitCell, FlexibleCellShrinksToItsWidestWordAndGrowsTaller)
{
    for (const char* text : kCaptions) {
        SCOPED_TRACE(text);
        CWrapBitCell cell(QString::fromLatin1(text));
        EXPECT_TRUE(cell.hasHeightForWidth());
        EXPECT_TRUE(cell.sizePolicy().hasHeightForWidth());
        const QSize minimum = cell.minimumSizeHint();
        const QSize preferred = cell.sizeHint();
        EXPECT_GE(minimum.width(), widestWord(cell));
        EXPECT_LE(minimum.width(), preferred.width());
        EXPECT_GE(minimum.height(), preferred.height()) << "narrower is never shorter";
        EXPECT_LE(preferred.width(), qMax(widestWord(cell), CWrapBitCell::kDefaultWrapWidth) + 20);
        EXPECT_TRUE(captionFits(cell, minimum));
        EXPECT_TRUE(captionFits(cell, preferred));
        // Also checks the height the cell itself asks for at its narrowest width.
        EXPECT_TRUE(captionFits(cell, QSize(minimum.width(), cell.heightForWidth(minimum.width()))));
    }
    // A caption of several words shows both sides of the trade: the minimum is strictly narrower
    // and strictly taller than the preferred size.
    CWrapBitCell longCaption(QStringLiteral("OL Current Sink Enable"));
    EXPECT_LT(longCaption.minimumSizeHint().width(), longCaption.sizeHint().width());
    EXPECT_GT(longCaption.minimumSizeHint().height(), longCaption.sizeHint().height());
}

// With a fixed wrap width the cell has no height-for-width and no tool tip, and its minimum equals
// its preferred size; both wraps, 72 and 40, are run over every caption.
TEST(CWrapBitCell, FixedWrapWidthKeepsTheWrappedCaptionWhole)
{
    for (const int wrap : {72, 40}) {
        for (const char* text : kCaptions) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(wrap));
            CWrapBitCell cell(QString::fromLatin1(text), nullptr, wrap);
            EXPECT_FALSE(cell.hasHeightForWidth());
            EXPECT_TRUE(cell.toolTip().isEmpty());
            EXPECT_EQ(cell.minimumSizeHint(), cell.sizeHint()) << "never smaller than its wrapped caption";
            // The caption's one-line width, measured in a 4000x4000 rect so that nothing wraps.
            const int oneLine = cell.fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, cell.ShownText()).width();
            // The limit is the larger of the widest word and the one-line width capped at wrap,
            // plus 10, and never below 22; for "x" at wrap 72 the text is only a few pixels wide,
            // so the limit is 22.
            EXPECT_LE(cell.sizeHint().width(), qMax(22, qMax(widestWord(cell), qMin(oneLine, wrap)) + 10));
            EXPECT_TRUE(captionFits(cell, cell.minimumSizeHint()));
        }
    }
    // Wraps at 40 what fits on one line at 200.
    CWrapBitCell narrow(QStringLiteral("OL Current Sink Enable"), nullptr, 40);
    CWrapBitCell wide(QStringLiteral("OL Current Sink Enable"), nullptr, 200);
    EXPECT_LT(narrow.sizeHint().width(), wide.sizeHint().width());
    EXPECT_GT(narrow.sizeHint().height(), wide.sizeHint().height());
}

// SetPreferredWidth changes only the preferred width, never the minimum. A value of 0 gives the
// measured hint back, and a value below the widest word is raised to that word's width.
TEST(CWrapBitCell, PreferredWidthEvensColumnsAndCaptionChangesResize)
{
    CWrapBitCell cell(QStringLiteral("x"));
    const QSize small = cell.sizeHint();
    cell.SetPreferredWidth(90);
    EXPECT_EQ(cell.sizeHint().width(), 90);
    EXPECT_EQ(cell.minimumSizeHint(), CWrapBitCell(QStringLiteral("x")).minimumSizeHint());
    cell.SetPreferredWidth(0);
    EXPECT_EQ(cell.sizeHint(), small);
    // A preferred width below the widest word does not cut it.
    CWrapBitCell wordy(QStringLiteral("Supercalifragilisticexpialidocious"));
    wordy.SetPreferredWidth(10);
    EXPECT_GE(wordy.sizeHint().width(), widestWord(wordy));

    // A relabelled fixed cell sizes itself to its new caption.
    CWrapBitCell fixed(QStringLiteral("x"), nullptr, 72);
    const QSize before = fixed.sizeHint();
    // CRLF splits the new caption into two lines, so the hint grows in both height and width.
    fixed.SetWindowText(QStringLiteral("IGN2\r\nOff/On"));
    EXPECT_GT(fixed.sizeHint().height(), before.height());
    EXPECT_GT(fixed.sizeHint().width(), before.width());
    EXPECT_TRUE(captionFits(fixed, fixed.minimumSizeHint()));
}

// After ShareHeight, each cell's height at a width is the largest of the members' own heights at
// that width, and the fixed cell is included; unshared twins with the same captions give those own
// heights.
TEST(CWrapBitCell, SharedHeightIsTheTallestCaptionsAtEveryWidth)
{
    const QString captions[] = {QStringLiteral("SP0"), QStringLiteral("x"), QStringLiteral("OL Current Sink Enable")};
    CWrapBitCell shortCell(captions[0]);
    CWrapBitCell fixedCell(captions[1], nullptr, 72);
    auto tall = std::make_unique<CWrapBitCell>(captions[2]);
    // Unshared twins tell what each caption needs by itself.
    CWrapBitCell shortAlone(captions[0]);
    CWrapBitCell fixedAlone(captions[1], nullptr, 72);
    CWrapBitCell tallAlone(captions[2]);
    // The tall cell is held by a unique_ptr so it can be destroyed partway through the test.
    CWrapBitCell::ShareHeight({&shortCell, &fixedCell, tall.get()});
    for (int width : {30, 60, 90, 200}) {
        SCOPED_TRACE(width);
        const int expected = std::max({shortAlone.heightForWidth(width), fixedAlone.heightForWidth(width),
                                       tallAlone.heightForWidth(width)});
        for (CWrapBitCell* cell : {&shortCell, &fixedCell, tall.get()})
            EXPECT_EQ(cell->heightForWidth(width), expected);
    }
    EXPECT_GT(shortCell.heightForWidth(60), shortAlone.heightForWidth(60));
    // The short cell's preferred height follows the tall caption at the short cell's own preferred
    // width.
    EXPECT_EQ(shortCell.sizeHint().height(), tallAlone.heightForWidth(shortCell.sizeHint().width()));
    // The tall cell goes away: the others are back to their own captions.
    tall.reset();
    EXPECT_EQ(shortCell.heightForWidth(60), shortAlone.heightForWidth(60));
}

// A cell's sizes are measured once and kept: a new caption, font or style is measured afresh at
// widths already asked for, and so are the heights of the cells sharing its height.
TEST(CWrapBitCell, ANewCaptionFontOrStyleIsMeasuredAfresh)
{
    // A font 1.5 times the application font and a 6-pixel border each alter the measured sizes.
    QFont larger = QApplication::font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    const QString thickFrame = QStringLiteral("CWrapBitCell { border: 6px solid black; }");
    struct Case
    {
        const char* change;
        std::function<void(CWrapBitCell&)> apply;
    };
    const Case cases[] = {
        {"caption", [](CWrapBitCell& c) { c.SetWindowText(QStringLiteral("OL Current Sink Enable")); }},
        {"font", [&](CWrapBitCell& c) { c.setFont(larger); }},
        {"style", [&](CWrapBitCell& c) { c.setStyleSheet(thickFrame); }},
    };
    const int widths[] = {40, 60, 90, 200};
    // Each change is run with and without FitLongWords, since that mode measures captions
    // differently.
    for (const bool fitting : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (fitting ? ", long words fitted" : ""));
            const QString caption = QStringLiteral("HSD Mode Enable");
            CWrapBitCell cell(caption);
            // peer shares height with cell, so peer's heights must follow the change too.
            CWrapBitCell peer(QStringLiteral("x"));
            // What the changed cell needs, from a twin that never had the old sizes.
            CWrapBitCell twin(caption);
            for (CWrapBitCell* each : {&cell, &twin})
                if (fitting)
                    each->FitLongWords();
            CWrapBitCell::ShareHeight({&cell, &peer});
            // Heights at every width are read before the change, so sizes at these widths are
            // already held when the change comes.
            std::vector<int> before;
            for (const int width : widths)
                before.push_back(cell.heightForWidth(width));
            const QSize hint = cell.sizeHint();
            c.apply(cell);
            c.apply(twin);
            bool changed = cell.sizeHint() != hint;
            for (std::size_t i = 0; i < std::size(widths); ++i) {
                SCOPED_TRACE(widths[i]);
                // The shared height is the larger of the changed caption's height and the "x"
                // peer's, each taken from a cell that never held the old sizes.
                const int expected = std::max(twin.heightForWidth(widths[i]), CWrapBitCell(QStringLiteral("x")).heightForWidth(widths[i]));
                EXPECT_EQ(cell.heightForWidth(widths[i]), expected);
                EXPECT_EQ(peer.heightForWidth(widths[i]), expected);
                changed = changed || expected != before[i];
            }
            EXPECT_EQ(cell.sizeHint(), twin.sizeHint());
            EXPECT_EQ(cell.minimumSizeHint(), twin.minimumSizeHint());
            // changed rejects a case in which no size would differ, since such a case would pass
            // even if old sizes were kept.
            EXPECT_TRUE(changed) << "the change must alter some size for the case to tell";
        }
    }
}

// After ShareWidth, each member's minimum width is the widest minimum among the members, and its
// preferred width equals that minimum; this holds for flexible cells and for cells with a wrap of
// 72.
TEST(CWrapBitCell, CellsSharingTheirWidthAskForTheWidestLeastWidthWhateverTheirCaptions)
{
    // Flexible and fixed cells alike; unshared twins tell what each caption needs by itself.
    for (const std::optional<int> wrap : {std::optional<int>(), std::optional<int>(72)}) {
        SCOPED_TRACE(wrap.value_or(0));
        const QString captions[] = {QStringLiteral("x"), QStringLiteral("Wakeup"), QStringLiteral("OL Current Sink Enable")};
        CWrapBitCell narrow(captions[0], nullptr, wrap);
        CWrapBitCell middle(captions[1], nullptr, wrap);
        auto wide = std::make_unique<CWrapBitCell>(captions[2], nullptr, wrap);
        // Each caption's minimum width alone, taken from temporary cells that share nothing.
        const int alone[] = {CWrapBitCell(captions[0], nullptr, wrap).minimumSizeHint().width(),
                             CWrapBitCell(captions[1], nullptr, wrap).minimumSizeHint().width(),
                             CWrapBitCell(captions[2], nullptr, wrap).minimumSizeHint().width()};
        CWrapBitCell::ShareWidth({&narrow, &middle, wide.get()});
        for (const CWrapBitCell* cell : {&narrow, &middle, wide.get()}) {
            EXPECT_EQ(cell->minimumSizeHint().width(), std::max({alone[0], alone[1], alone[2]}));
            EXPECT_EQ(cell->sizeHint().width(), cell->minimumSizeHint().width()) << "no column asks for more";
        }
        // A longer caption widens the whole row; the widest cell gone, the others narrow again.
        narrow.SetWindowText(QStringLiteral("Supercalifragilisticexpialidocious"));
        // The new caption's own minimum, from an unshared cell.
        const int longest = CWrapBitCell(narrow.GetWindowText(), nullptr, wrap).minimumSizeHint().width();
        EXPECT_EQ(middle.minimumSizeHint().width(), std::max(longest, alone[2]));
        narrow.SetWindowText(captions[0]);
        wide.reset();
        EXPECT_EQ(narrow.minimumSizeHint().width(), std::max(alone[0], alone[1]));
    }
    // Where long words shrink, the row asks for their room in the usual font and needs no more
    // than the smaller font's.
    CWrapBitCell word(QStringLiteral("Wakeup"));
    CWrapBitCell x(QStringLiteral("x"));
    const int usual = word.minimumSizeHint().width();
    word.FitLongWords();
    x.FitLongWords();
    const int least = word.minimumSizeHint().width();
    // FitLongWords has to bring "Wakeup" below its usual minimum, or the shared-width check after
    // it would tell nothing.
    ASSERT_LT(least, usual);
    CWrapBitCell::ShareWidth({&word, &x});
    for (const CWrapBitCell* cell : {&word, &x}) {
        EXPECT_EQ(cell->minimumSizeHint().width(), least);
        EXPECT_EQ(cell->sizeHint().width(), usual);
    }
}

// A row where one word does not fit draws every caption in the smaller font, also where the
// row's width leaves the cells a pixel apart, and every caption stays whole.
TEST(CWrapBitCell, CellsSharingTheirWidthDrawInOneFont)
{
    // A word with no break point, which FitLongWords can only shrink.
    const QString word = QStringLiteral("conversion");
    // The narrowest cell that draws the word in the usual size.
    CWrapBitCell probe(word);
    const qreal usual = probe.font().pointSizeF();
    // Sets the smallest size to three quarters of the usual size.
    probe.FitLongWords(usual * 0.75);
    // Searches down from 20 pixels past the hint. The loop stops at the first width, fits - 1,
    // where CaptionFont drops below the usual size, so fits ends as the narrowest width that still
    // draws the word at the usual size.
    int fits = probe.sizeHint().width() + 20;
    for (probe.resize(fits - 1, 60); probe.CaptionFont().pointSizeF() == usual; probe.resize(fits - 1, 60))
        --fits;
    // The minimum has to lie below fits, so that a cell narrower than fits is still allowed and
    // draws smaller.
    ASSERT_GT(fits, probe.minimumSizeHint().width());

    QWidget row;
    std::vector<std::unique_ptr<CWrapBitCell>> owned;
    std::vector<CWrapBitCell*> cells;
    // The row holds the long word twice, a single letter and a two-word caption, all children of
    // row and all sharing width.
    for (const QString& caption : {word, QStringLiteral("x"), word, QStringLiteral("irq en")}) {
        owned.push_back(std::make_unique<CWrapBitCell>(caption, &row));
        owned.back()->FitLongWords(usual * 0.75);
        cells.push_back(owned.back().get());
    }
    CWrapBitCell::ShareWidth(cells);
    struct Case
    {
        int narrowest; // width of the last cell; the others are `fits` wide
        bool smaller;
    };
    // Every cell but the last is fits wide. With the last cell at fits the usual size holds, while
    // at fits - 1 or fits - 9 it needs the smaller font, and every cell must use that font too.
    for (const Case c : {Case{fits, false}, Case{fits - 1, true}, Case{fits - 9, true}}) {
        SCOPED_TRACE(c.narrowest);
        int x = 0;
        for (CWrapBitCell* cell : cells) {
            const int width = cell == cells.back() ? c.narrowest : fits;
            cell->setGeometry(x, 0, width, cell->heightForWidth(width));
            // Leaves a 2-pixel gap between cells.
            x += width + 2;
        }
        row.show();
        const QFont drawn = cells.front()->CaptionFont();
        EXPECT_EQ(drawn.pointSizeF() < usual, c.smaller);
        for (CWrapBitCell* cell : cells) {
            EXPECT_EQ(cell->CaptionFont(), drawn) << cell->ShownText().toStdString();
            EXPECT_TRUE(captionFits(*cell, cell->size()));
        }
    }
}

// With FitLongWords at 0.75 of the usual size, a cell is never wider than the plain cell, stays
// whole at each tested width, and keeps the usual size wherever the widest word fits the text
// width.
TEST(CWrapBitCell, LongWordsBreakAtUnderscoresOrShrinkRatherThanWidenTheCell)
{
    const char* const captions[] = {"conversion 1 value", "ck_ofscmp_per", "Supercalifragilisticexpialidocious",
                                    "x", "Hs1 Vds sens"};
    for (const char* text : captions) {
        SCOPED_TRACE(text);
        CWrapBitCell plain(QString::fromLatin1(text));
        CWrapBitCell fitting(QString::fromLatin1(text));
        const qreal usual = fitting.font().pointSizeF();
        ASSERT_GT(usual, 0);
        fitting.FitLongWords(usual * 0.75);
        // Never wider than the plain cell, and whole at every width it may be given.
        const int narrowest = fitting.minimumSizeHint().width();
        EXPECT_LE(narrowest, plain.minimumSizeHint().width());
        for (const int width : {narrowest, narrowest + 7, plain.minimumSizeHint().width(), 200}) {
            SCOPED_TRACE(width);
            EXPECT_TRUE(captionFits(fitting, QSize(width, fitting.heightForWidth(width))));
            // The usual size wherever the words fit it.
            const int textWidth = fitting.contentsRect().width() - 8;
            if (widestWord(plain) <= textWidth) {
                EXPECT_EQ(fitting.CaptionFont(textWidth).pointSizeF(), usual);
            }
        }
        // At width 0 the font stops at the given smallest size and goes no lower.
        EXPECT_GE(fitting.CaptionFont(0).pointSizeF(), usual * 0.75);
    }
    // Underscores break where the cell is narrow, but the caption keeps its usual size.
    CWrapBitCell identifier(QStringLiteral("ck_ofscmp_per"));
    identifier.FitLongWords(identifier.font().pointSizeF() * 0.75);
    EXPECT_LT(identifier.minimumSizeHint().width(), widestWord(identifier));
    // Two thirds of the widest word is too narrow for the whole identifier, yet the font stays at
    // the usual size there.
    const int narrow = widestWord(identifier) * 2 / 3;
    EXPECT_EQ(identifier.CaptionFont(narrow).pointSizeF(), identifier.font().pointSizeF());
    // Breaking at underscores adds lines, so the height at that width is greater than the unfitted
    // height at 200.
    EXPECT_GT(identifier.heightForWidth(narrow + 10), CWrapBitCell(QStringLiteral("ck_ofscmp_per")).heightForWidth(200));
    // A word without a break is drawn smaller, and the cell asks for less than the word needs.
    CWrapBitCell word(QStringLiteral("conversion"));
    word.FitLongWords(word.font().pointSizeF() * 0.75);
    EXPECT_LT(word.minimumSizeHint().width(), widestWord(word) + 10);
    // Four pixels short of the word's width, the smaller font has to be used.
    EXPECT_LT(word.CaptionFont(widestWord(word) - 4).pointSizeF(), word.font().pointSizeF());
}

// The tool tip shows the caption with CRLF turned into LF, and after SetWindowText a tool-tip
// event shows the new caption.
TEST(CWrapBitCell, ToolTipHoldsTheCurrentCaption)
{
    CWrapBitCell cell(QStringLiteral("Override\r\nI Wet0"));
    EXPECT_EQ(cell.toolTip(), QStringLiteral("Override\nI Wet0"));
    cell.SetWindowText(QStringLiteral("WAKE_B VDDQ Check"));
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(&cell, &hover);
    EXPECT_EQ(cell.toolTip(), QStringLiteral("WAKE_B VDDQ Check"));
}

// A left click sets the bit and the background becomes kLightBlue, and SetState(false) clears the
// bit again.
TEST(CWrapBitCell, StillABitCell)
{
    CWrapBitCell cell(QStringLiteral("HSD Mode"), nullptr, 72);
    cell.resize(cell.sizeHint());
    cell.show();
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_TRUE(cell.IsSet());
    EXPECT_EQ(cell.BkColor(), CColorStatic::kLightBlue);
    cell.SetState(false);
    EXPECT_FALSE(cell.IsSet());
}

} // namespace
