#include "BitCellRowLayout.h"
#include "BoxFlowLayout.h"
#include "CWrapBitCell.h"
#include "CWrapLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

// A register row as the views build it: cells named by their bit, in a widget of its own.
struct Row
{
    explicit Row(const std::vector<QString>& captions, int perLine = 0, bool headings = false)
    {
        layout = new BitCellRowLayout(int(captions.size()), perLine, &holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        for (int bit = 0; bit < int(captions.size()); ++bit) {
            auto* cell = new CWrapBitCell(captions[std::size_t(bit)], &holder);
            cell->FitLongWords();
            cells.push_back(cell);
            QLabel* heading = headings ? new QLabel(QString::number(bit), &holder) : nullptr;
            layout->SetCell(bit, cell, heading);
            this->headings.push_back(heading);
        }
        CWrapBitCell::ShareWidth(cells);
    }
    void layOut(int width)
    {
        holder.resize(width, layout->heightForWidth(width));
        layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
    }
    QWidget holder;
    BitCellRowLayout* layout;
    std::vector<CWrapBitCell*> cells;   // by bit
    std::vector<QLabel*> headings;      // by bit
};

std::vector<QString> numbered(const QString& stem, int count)
{
    std::vector<QString> captions;
    for (int i = 0; i < count; ++i)
        captions.push_back(QStringLiteral("%1 %2").arg(stem).arg(i));
    return captions;
}

// The cells' tops, left to right in each line: line by top, the bits in the order they stand.
std::map<int, std::vector<int>> linesOf(const Row& row)
{
    std::map<int, std::vector<int>> lines;
    std::vector<int> order(row.cells.size());
    for (int bit = 0; bit < int(row.cells.size()); ++bit)
        order[std::size_t(bit)] = bit;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return row.cells[std::size_t(a)]->x() < row.cells[std::size_t(b)]->x(); });
    for (int bit : order)
        lines[row.cells[std::size_t(bit)]->y()].push_back(bit);
    return lines;
}

} // namespace

// Sixteen cells stand on one line while each gets its least width there, highest bit first;
// narrower, they break into two even lines of eight, bits 15-8 over bits 7-0, in one column
// width, and never narrower than eight columns.
TEST(BitCellRowLayout, SixteenCellsBreakIntoTwoEvenLinesOfEightWhereTheRowIsNarrow)
{
    Row row(numbered(QStringLiteral("Wakeup"), 16));
    const int oneLine = 16 * row.cells[0]->minimumSizeHint().width() + 15 * 2;
    EXPECT_EQ(row.layout->minimumSize().width(), 8 * row.cells[0]->minimumSizeHint().width() + 7 * 2);
    EXPECT_GE(row.layout->sizeHint().width(), oneLine);

    struct Case
    {
        int width;
        int lines;
    };
    for (const Case c : {Case{row.layout->sizeHint().width(), 1}, Case{oneLine, 1}, Case{oneLine - 1, 2},
                         Case{row.layout->minimumSize().width(), 2}}) {
        SCOPED_TRACE(c.width);
        row.layOut(c.width);
        const auto lines = linesOf(row);
        ASSERT_EQ(int(lines.size()), c.lines);
        const int perLine = 16 / c.lines;
        int expected = 15;
        for (const auto& [top, bits] : lines) {
            ASSERT_EQ(int(bits.size()), perLine);
            for (int bit : bits)
                EXPECT_EQ(bit, expected--) << "highest bit first, reading on into the next line";
        }
        EXPECT_EQ(row.layout->CellsPerLine(), perLine);
        EXPECT_EQ(row.layout->BreaksAt(c.width), c.lines == 2);
        for (const CWrapBitCell* cell : row.cells) {
            EXPECT_LE(std::abs(cell->width() - row.cells[0]->width()), 1) << "one column width";
            EXPECT_GE(cell->width(), cell->minimumSizeHint().width());
            EXPECT_LE(cell->geometry().right(), c.width - 1) << "inside the row";
        }
        if (c.lines == 2) {
            for (int bit = 0; bit < 8; ++bit)
                EXPECT_EQ(row.cells[std::size_t(bit)]->x(), row.cells[std::size_t(bit + 8)]->x()) << "columns line up";
        }
        EXPECT_EQ(row.layout->heightForWidth(c.width), row.cells[0]->geometry().bottom() + 1);
    }
}

// A row of other lengths: its lines break in half with the short line on top, its cells at the
// right; a line of fewer than eight never breaks; headings stand over their cells.
TEST(BitCellRowLayout, LinesBreakInHalfWithTheShortLineOnTopAndHeadingsOverTheirCells)
{
    Row thirteen(numbered(QStringLiteral("Wakeup"), 13), 0, true);
    thirteen.layOut(thirteen.layout->minimumSize().width());
    auto lines = linesOf(thirteen);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.begin()->second, (std::vector<int>{12, 11, 10, 9, 8, 7}));
    EXPECT_EQ(lines.rbegin()->second, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(thirteen.cells[7]->x(), thirteen.cells[0]->x()) << "the top line ends over bit 0";
    for (int bit = 0; bit < 13; ++bit) {
        const QLabel* heading = thirteen.headings[std::size_t(bit)];
        const CWrapBitCell* cell = thirteen.cells[std::size_t(bit)];
        EXPECT_EQ(heading->x(), cell->x());
        EXPECT_EQ(heading->width(), cell->width());
        EXPECT_LE(heading->geometry().bottom(), cell->y()) << "over its cell";
    }

    // Twenty-four bits at twelve to a line: lines of six in a narrow row.
    Row wide(numbered(QStringLiteral("Wakeup"), 24), 12);
    wide.layOut(wide.layout->sizeHint().width());
    EXPECT_EQ(linesOf(wide).size(), 2u);
    wide.layOut(wide.layout->minimumSize().width());
    EXPECT_EQ(linesOf(wide).size(), 4u);

    Row seven(numbered(QStringLiteral("Wakeup"), 7));
    EXPECT_FALSE(seven.layout->BreaksAt(1));
    seven.layOut(seven.layout->minimumSize().width());
    EXPECT_EQ(linesOf(seven).size(), 1u);
}

// Smaller than 8 points is hard to read: a row shrinks its captions no further.
TEST(CWrapBitCell, LongWordsShrinkNoFurtherThanEightPoints)
{
    CWrapBitCell word(QStringLiteral("Supercalifragilisticexpialidocious"));
    QFont usual = word.font();
    for (const qreal size : {9.0, 10.0, 12.0, 7.0}) {
        SCOPED_TRACE(size);
        usual.setPointSizeF(size);
        word.setFont(usual);
        word.FitLongWords();
        const qreal smallest = word.CaptionFont(1).pointSizeF();
        EXPECT_GE(smallest, std::min(size, CWrapBitCell::kSmallestReadable));
        EXPECT_LT(smallest, std::max(size, CWrapBitCell::kSmallestReadable + 0.1)) << "still shrinks where it may";
    }
}

// The cells of one view draw in one size: the smallest any of its rows needs at its width;
// once that row has room again, all return to the usual size.
TEST(CWrapBitCell, CellsSharingTheirCaptionSizeDrawAlikeAcrossRows)
{
    QWidget view;
    std::vector<CWrapBitCell*> all;
    std::vector<std::vector<CWrapBitCell*>> rows;
    for (const QString& caption : {QStringLiteral("conversion"), QStringLiteral("x")}) {
        rows.emplace_back();
        for (int i = 0; i < 2; ++i) {
            auto* cell = new CWrapBitCell(caption, &view);
            cell->FitLongWords();
            rows.back().push_back(cell);
            all.push_back(cell);
        }
        CWrapBitCell::ShareWidth(rows.back());
    }
    CWrapBitCell::ShareCaptionSize(all);
    view.show();
    const qreal usual = all[0]->font().pointSizeF();
    const int roomy = all[0]->sizeHint().width() + 10;
    for (const int wordRow : {all[0]->minimumSizeHint().width(), roomy}) {
        SCOPED_TRACE(wordRow);
        int y = 0;
        for (const auto& row : rows) {
            const int width = row == rows.front() ? wordRow : roomy;
            int x = 0;
            for (CWrapBitCell* cell : row) {
                cell->setGeometry(x, y, width, cell->heightForWidth(width));
                x += width;
            }
            y += 60;
        }
        // The size is counted once the cells have moved.
        QCoreApplication::processEvents();
        const qreal drawn = all[0]->CaptionFont().pointSizeF();
        EXPECT_EQ(drawn < usual, wordRow < roomy);
        for (const CWrapBitCell* cell : all) {
            EXPECT_EQ(cell->CaptionFont().pointSizeF(), drawn) << cell->ShownText().toStdString();
            EXPECT_GE(cell->CaptionFont().pointSizeF(), CWrapBitCell::kSmallestReadable);
        }
    }
}

// Boxes stand in one line where they fit at their least widths, sharing it; the rest go on.
TEST(BoxFlowLayout, BoxesFlowIntoTheNextLineRatherThanWidenTheForm)
{
    QWidget form;
    auto* flow = new BoxFlowLayout(&form);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(6);
    std::vector<QLabel*> boxes;
    for (const char* text : {"Configuration of the driver", "Parallel control", "Current"}) {
        auto* box = new QLabel(QString::fromLatin1(text), &form);
        box->setMinimumWidth(200);
        flow->addWidget(box);
        boxes.push_back(box);
    }
    EXPECT_EQ(flow->minimumSize().width(), 200) << "the widest box";
    struct Case
    {
        int width;
        int lines;
    };
    for (const Case c : {Case{3 * 200 + 2 * 6, 1}, Case{900, 1}, Case{3 * 200 + 2 * 6 - 1, 2}, Case{200, 3}}) {
        SCOPED_TRACE(c.width);
        flow->setGeometry(QRect(0, 0, c.width, flow->heightForWidth(c.width)));
        std::map<int, int> lines;
        for (const QLabel* box : boxes) {
            ++lines[box->y()];
            EXPECT_GE(box->width(), 200);
            EXPECT_LE(box->geometry().right(), c.width - 1);
        }
        EXPECT_EQ(int(lines.size()), c.lines);
        EXPECT_LT(boxes[0]->x() + boxes[0]->y() * 10000, boxes[2]->x() + boxes[2]->y() * 10000) << "reading order";
        if (c.lines == 1) {
            EXPECT_EQ(boxes[2]->geometry().right(), c.width - 1) << "the line fills the width";
        }
    }
}

// A row's label asks for one line where the form has room, and wraps only where it has not.
TEST(CWrapLabel, AsksForOneLineAndWrapsOnlyWhenNarrower)
{
    CWrapLabel label(QStringLiteral("Automatic Parameters"));
    QLabel plain(label.text());
    const int oneLine = plain.sizeHint().width();
    const int lineHeight = plain.sizeHint().height();
    EXPECT_GE(label.sizeHint().width(), oneLine);
    EXPECT_EQ(label.sizeHint().height(), lineHeight);
    EXPECT_LT(label.minimumSizeHint().width(), oneLine) << "narrower than the text on one line";
    EXPECT_GE(label.minimumSizeHint().width(), plain.fontMetrics().horizontalAdvance(QStringLiteral("Parameters")));
    EXPECT_GT(label.heightForWidth(label.minimumSizeHint().width()), lineHeight);
}
