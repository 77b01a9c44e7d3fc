// The widget-free side of a form: words, steps, labels, painting and fields.

#include "FieldBinding.h"
#include "RowModel.h"

#include <gtest/gtest.h>

using namespace regrows;

namespace {
std::vector<QString> numbered(int n)
{
    std::vector<QString> captions;
    for (int i = 0; i < n; ++i)
        captions.push_back(QString::number(i));
    return captions;
}

BitVector bits(std::uint64_t value, int count)
{
    BitVector out(std::size_t(count), 0);
    for (int i = 0; i < count && i < 64; ++i)
        out[std::size_t(i)] = (value >> i) & 1u;
    return out;
}

// A 24-bit-style row (data at bit 8) and a 32-bit-style row with select words, one flag row.
FormSpec sampleSpec()
{
    FormSpec spec;
    RowSpec shifted;
    shifted.key = QStringLiteral("cfg");
    shifted.captions = numbered(10);
    shifted.readWord = 0x080000;
    shifted.writeWord = 0x880000;
    shifted.dataShift = 8;
    shifted.replyShift = 8;
    shifted.valueFormat = QStringLiteral("0x%04X");
    spec.rows.push_back(shifted);

    RowSpec selected;
    selected.key = QStringLiteral("fuse");
    selected.captions = numbered(8);
    selected.captions[3] = QString(); // hidden, still held
    selected.readWord = 0x3A000000;
    selected.readPrefix = {0x7B000005};
    selected.writeWord = 0x7A000000;
    selected.writePrefix = {0x78000038, 0x7B000005};
    selected.seqName = QStringLiteral("Fuse 5 Reg Write");
    spec.rows.push_back(selected);

    RowSpec flags;
    flags.key = QStringLiteral("flags");
    flags.captions = numbered(4);
    flags.readOnlyMask = 0xF;
    flags.readWord = 0x8A000000;
    spec.rows.push_back(flags);

    FieldSpec list;
    list.row = 0;
    list.cells = {6, 7, 8};
    list.entries = FieldBinding::Positional({"10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0", "13.5"});
    list.followsCells = true;
    spec.fields.push_back(list);

    FieldSpec amux;
    amux.row = 1;
    amux.cells = {0, 1, 2};
    amux.entries = {{"zero", 0}, {"five", 5}, {"test six", 6, true}};
    amux.initialSetsCells = false;
    spec.fields.push_back(amux);
    return spec;
}
} // namespace

TEST(RowModelTest, WordsCarryTheCellsAtTheRowsShiftAfterItsPrefixWords)
{
    RowModel model(sampleSpec());
    model.SetValue(0, 0x140);
    EXPECT_EQ(model.WriteWords(0), (Words{0x894000}));
    EXPECT_EQ(model.ReadWords(0), (Words{0x080000}));
    EXPECT_EQ(model.ValueText(0), QStringLiteral("0x0140"));

    model.SetValue(1, 0x09);
    EXPECT_EQ(model.WriteWords(1), (Words{0x78000038, 0x7B000005, 0x7A000009}));
    EXPECT_EQ(model.ReadWords(1), (Words{0x7B000005, 0x3A000000}));
    // "> Seq" records the last word alone, in upper-case hex without leading zeros.
    EXPECT_EQ(model.SeqEntry(1), QStringLiteral("Fuse 5 Reg Write,7A000009"));
    // No write word: no Write; no format: no label.
    EXPECT_TRUE(model.WriteWords(2).empty());
    EXPECT_EQ(model.ValueText(2), QString());
    // Values are kept to the row's width.
    model.SetValue(0, 0xFFFFFFFF);
    EXPECT_EQ(model.Value(0), 0x3FFu);
}

TEST(RowModelTest, ClicksRespectReadOnlyAndHiddenCells)
{
    RowModel model(sampleSpec());
    EXPECT_TRUE(model.Click(0, 9));
    EXPECT_TRUE(model.Cell(0, 9));
    EXPECT_TRUE(model.Click(0, 9));
    EXPECT_FALSE(model.Cell(0, 9));
    EXPECT_FALSE(model.Click(2, 1)); // flag cell
    EXPECT_FALSE(model.Cell(2, 1));
    EXPECT_FALSE(model.Click(1, 3)); // hidden cell
    EXPECT_FALSE(model.Click(0, 10)); // past the row
}

TEST(RowModelTest, PaintTakesTheRowsReplyBitsAndKeepsWhatAShortReplyDoesNotReach)
{
    RowModel model(sampleSpec());
    model.Paint(0, bits(0x2A5 << 8, 24));
    EXPECT_EQ(model.Value(0), 0x2A5u);
    // The hidden cell is painted like the others.
    model.Paint(1, bits(0xFF, 32));
    EXPECT_EQ(model.Value(1), 0xFFu);
    model.Paint(1, bits(0x00, 4)); // four bits only
    EXPECT_EQ(model.Value(1), 0xF0u);
    // Read-only cells are painted.
    model.Paint(2, bits(0x5, 32));
    EXPECT_EQ(model.Value(2), 0x5u);
}

TEST(RowModelTest, FieldsWriteCellsAndFollowThemBack)
{
    RowModel model(sampleSpec());
    model.ApplyInitial();
    EXPECT_EQ(model.Selection(0), 0);
    EXPECT_EQ(model.Selection(1), 0);

    model.Choose(0, 5); // "12.5"
    EXPECT_EQ(model.Value(0), 0x140u);
    EXPECT_EQ(model.ValueText(0), QStringLiteral("0x0140"));

    // Cells changed by a click or a reply bring the following list along.
    model.SetCell(0, 6, false);
    model.FollowCells(0);
    EXPECT_EQ(model.Selection(0), 4);

    // A list that does not follow keeps its entry whatever the cells hold.
    model.Choose(1, 1);
    EXPECT_EQ(model.Value(1), 5u);
    model.SetValue(1, 0);
    model.FollowCells(1);
    EXPECT_EQ(model.Selection(1), 1);

    // Positions beyond the listed entries change nothing.
    model.Choose(1, 2);
    EXPECT_EQ(model.Value(1), 0u);
    model.SetTestMode(true);
    model.Choose(1, 2);
    EXPECT_EQ(model.Value(1), 6u);
}

TEST(RowModelTest, InitialEntriesOnlyWriteCellsWhereTheFieldSaysSo)
{
    FormSpec spec = sampleSpec();
    spec.rows[1].initial = 0x80;
    spec.fields[1].initial = 1; // "five", but the cells stay as they start
    spec.fields[0].initial = 7; // "13.5" writes cells 6..8
    RowModel model(spec);
    model.ApplyInitial();
    EXPECT_EQ(model.Value(0), 0x1C0u);
    EXPECT_EQ(model.Value(1), 0x80u);
    EXPECT_EQ(model.Selection(1), 1);

    spec.fields[0].initial = -1;
    RowModel none(spec);
    none.ApplyInitial();
    EXPECT_EQ(none.Selection(0), -1);
    EXPECT_EQ(none.Value(0), 0u);
}
