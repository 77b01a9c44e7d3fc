// Codes into cells and back, with plain, scattered and permuted bit maps.

#include "FieldBinding.h"

#include <gtest/gtest.h>

using namespace regrows;

namespace {
FieldSpec field(std::vector<int> cells, std::uint32_t clearMask = 0)
{
    FieldSpec f;
    f.row = 0;
    f.cells = std::move(cells);
    f.clearMask = clearMask;
    return f;
}
} // namespace

TEST(FieldBindingTest, PlacesAndGathersCodesThroughTheBitMap)
{
    struct Case
    {
        const char* what;
        std::vector<int> cells;
        std::uint32_t clearMask;
        std::uint32_t code;
        std::uint32_t before;
        std::uint32_t after;
    };
    const Case cases[] = {
        // Two cells, low cell first: the four patterns of a radio pair at cells 6 and 7.
        {"pair 00", {6, 7}, 0, 0, 0xFF, 0x3F},
        {"pair low", {6, 7}, 0, 1, 0x00, 0x40},
        {"pair high", {6, 7}, 0, 2, 0x40, 0x80},
        {"pair both", {6, 7}, 0, 3, 0x00, 0xC0},
        // Two top code bits land on bits 3 and 4, the rest below them.
        {"permuted p=2", {3, 4, 0, 1, 2}, 0, 2, 0, 0x10},
        {"permuted p=4", {3, 4, 0, 1, 2}, 0, 4, 0, 0x01},
        {"permuted p=31", {3, 4, 0, 1, 2}, 0, 31, 0, 0x1F},
        // Bit 0 of the code is the field's top bit; the rest count up from its bottom.
        {"top bit first p=1", {7, 5, 6}, 0, 1, 0, 0x80},
        {"top bit first p=6", {7, 5, 6}, 0, 6, 0xFF, 0x7F},
        // Cells outside the map are left alone unless the field clears them first.
        {"keeps other cells", {1, 2}, 0, 3, 0x801, 0x807},
        {"clears first", {0, 1, 2, 3}, 0xF0, 0xF, 0xA0, 0x0F},
        {"scattered", {0, 8, 16}, 0, 5, 0, 0x10001},
    };
    for (const Case& c : cases) {
        const FieldSpec f = field(c.cells, c.clearMask);
        const std::uint32_t placed = FieldBinding::Place(f, c.code, c.before);
        EXPECT_EQ(placed, c.after) << c.what;
        EXPECT_EQ(FieldBinding::Gather(f, placed), c.code & ((1u << c.cells.size()) - 1u)) << c.what;
    }
}

TEST(FieldBindingTest, PositionFromCellsFindsTheFirstMatchingEntryOrAsksTheFieldsRule)
{
    FieldSpec f = field({0, 1});
    // Two radios share a pattern: the first one is taken.
    f.entries = {{"none", 0}, {"low", 1}, {"high", 2}, {"none again", 0}};
    std::uint32_t row = 0x2;
    EXPECT_EQ(FieldBinding::PositionFromCells(f, f.entries, row), 2);
    row = 0x0;
    EXPECT_EQ(FieldBinding::PositionFromCells(f, f.entries, row), 0);
    row = 0x3; // no entry holds 3
    EXPECT_EQ(FieldBinding::PositionFromCells(f, f.entries, row), -1);

    // A rule of the field's own: a set override cell selects the last entry and clears the
    // cells it overrides.
    FieldSpec rule = field({5, 6, 7});
    rule.entries = FieldBinding::Positional({"a", "b", "c", "d", "e"});
    rule.fromCells = [](std::uint32_t& value) {
        if (value & 0x80) {
            value &= ~0x60u;
            return 4;
        }
        return int((value >> 5) & 3);
    };
    row = 0xE0;
    EXPECT_EQ(FieldBinding::PositionFromCells(rule, rule.entries, row), 4);
    EXPECT_EQ(row, 0x80u);
    row = 0x40;
    EXPECT_EQ(FieldBinding::PositionFromCells(rule, rule.entries, row), 2);
}

TEST(FieldBindingTest, MarkerOnlyEntriesAreListedInTestModeOnly)
{
    FieldSpec f = field({0});
    f.entries = {{"a", 0}, {"b", 7, true}, {"c", 9}};
    ASSERT_EQ(FieldBinding::Listed(f, false).size(), 2u);
    EXPECT_EQ(FieldBinding::Listed(f, false)[1].code, 9u);
    ASSERT_EQ(FieldBinding::Listed(f, true).size(), 3u);
    EXPECT_EQ(FieldBinding::Listed(f, true)[1].code, 7u);
}
