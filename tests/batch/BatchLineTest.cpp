/*
 * Table-driven tests pin down how BatchLine turns batch-list text into steps and back: wait values
 * and units into milliseconds, lines into Pause, Set, Wait, Ignored or quick-command steps, and
 * steps into the texts the view writes. Round-trip checks feed the writers' output to the parser,
 * so a format change on one side fails here unless the other side follows. Word log lines and
 * BatchListOps edits of a line list and its selection are checked the same way, each case carrying
 * its expected result.
 */
#include "BatchLine.h"
#include "FakeHost.h" // readable texts in failures
#include "TestHelpers.h"

#include <gtest/gtest.h>

using Kind = BatchStep::Kind;
using WaitStatus = BatchStep::WaitStatus;

// Units are matched exactly, case included, and looked at before the value; the value's leading
// numeric part is scaled and truncated, so "0.0015" s is 1.5 ms, kept as 1. Negative, non-numeric,
// non-finite or huge values give BadValue, and every failing row expects ms 0.
TEST(BatchLine, WaitConversion)
{
    struct Case
    {
        const char* value;
        const char* units;
        WaitStatus status;
        std::int64_t ms;
    };
    const Case cases[] = {
        {"1.5", "s", WaitStatus::Ok, 1500},
        {"250", "ms", WaitStatus::Ok, 250},
        {"2", "hrs", WaitStatus::Ok, 7200000},
        {"3", "min", WaitStatus::Ok, 180000},
        {"10000", "hrs", WaitStatus::Ok, 36000000000LL}, // beyond 32 bits
        {"0", "s", WaitStatus::Ok, 0},
        {"5x", "s", WaitStatus::Ok, 5000}, // leading numeric part
        {"0.0015", "s", WaitStatus::Ok, 1}, // truncated
        {"5", "sec", WaitStatus::BadUnits, 0},
        {"5", "S", WaitStatus::BadUnits, 0},
        {"5", "", WaitStatus::BadUnits, 0},
        {"abc", "zz", WaitStatus::BadUnits, 0}, // units are looked at first
        {"-5", "s", WaitStatus::BadValue, 0},
        {"abc", "s", WaitStatus::BadValue, 0},
        {"", "s", WaitStatus::BadValue, 0},
        {"nan", "s", WaitStatus::BadValue, 0},
        {"inf", "ms", WaitStatus::BadValue, 0},
        {"1e300", "hrs", WaitStatus::BadValue, 0},
    };
    for (const Case& c : cases) {
        // Each failure message names the row's value and units so the broken row can be found in
        // the table.
        const BatchWait wait = BatchLine::waitMilliseconds(QString::fromLatin1(c.value), QString::fromLatin1(c.units));
        EXPECT_EQ(wait.status, c.status) << c.value << " " << c.units;
        EXPECT_EQ(wait.ms, c.ms) << c.value << " " << c.units;
    }
}

// HI or HIGH give level 1, LO or LOW give 0, and anything else, such as lowercase "hi", leaves -1.
// Data n maps to output n and Control n to n+5 (Control 3 is 8); plain numbers 0 to 8 are taken as
// written, while a leading zero or an out-of-range pin leaves output -1.
TEST(BatchLine, ParseLines)
{
    struct Case
    {
        const char* line;
        Kind kind;
        int level;
        int output;
    };
    // The marker must be exactly "* " at the start: "*Pause" is Ignored, while a leading space
    // makes the whole line a quick command.
    const Case cases[] = {
        {"* Pause", Kind::Pause, -1, -1},
        {"*   Pause   extra", Kind::Pause, -1, -1},
        {"* Set HI: 3  (Data 3)", Kind::Set, 1, 3},
        {"* Set HIGH: Data 3", Kind::Set, 1, 3},
        {"* Set LO: Control 3", Kind::Set, 0, 8},
        {"* Set LOW: 8", Kind::Set, 0, 8},
        {"* Set LO: 0  (My pin)", Kind::Set, 0, 0},
        {"* Set HI: Control 0", Kind::Set, 1, 5},
        {"* Set HI: 9", Kind::Set, 1, -1},
        {"* Set HI: 08", Kind::Set, 1, -1},
        {"* Set HI: Data 5", Kind::Set, 1, -1},
        {"* Set HI: Control 4", Kind::Set, 1, -1},
        {"* Set HI: Data", Kind::Set, 1, -1},
        {"* Set hi: 3", Kind::Set, -1, 3},
        {"* Set HI:", Kind::Set, 1, -1},
        {"* Set", Kind::Set, -1, -1},
        {"* Wait 5 s", Kind::Wait, -1, -1},
        {"* Wait", Kind::Wait, -1, -1},
        {"* Jump 3", Kind::Ignored, -1, -1},
        {"*Pause", Kind::Ignored, -1, -1},
        {"*", Kind::Ignored, -1, -1},
        {"Reset", Kind::QuickCommand, -1, -1},
        {" * Pause", Kind::QuickCommand, -1, -1},
        {"", Kind::QuickCommand, -1, -1},
    };
    for (const Case& c : cases) {
        const BatchStep step = BatchLine::parse(QString::fromLatin1(c.line));
        EXPECT_EQ(step.kind, c.kind) << c.line;
        // Level and output are only checked for Set rows; for other kinds their values are not
        // pinned.
        if (c.kind == Kind::Set) {
            EXPECT_EQ(step.level, c.level) << c.line;
            EXPECT_EQ(step.output, c.output) << c.line;
        }
        if (c.kind == Kind::QuickCommand) {
            // A quick command keeps the whole line, empty included, as its name.
            EXPECT_EQ(step.name, QString::fromLatin1(c.line));
        }
    }
    // A wait line carries its conversion; a short one is a units error.
    const BatchStep wait = BatchLine::parse(QStringLiteral("* Wait 1.5 s"));
    EXPECT_EQ(wait.waitStatus, WaitStatus::Ok);
    EXPECT_EQ(wait.waitMs, 1500);
    // With no units word the units are empty, which gives BadUnits just as the empty-units row of
    // the conversion table does.
    EXPECT_EQ(BatchLine::parse(QStringLiteral("* Wait 5")).waitStatus, WaitStatus::BadUnits);
    EXPECT_EQ(BatchLine::parse(QStringLiteral("* Wait -5 s")).waitStatus, WaitStatus::BadValue);
}

TEST(BatchLine, TextsTheViewMakes)
{
    // The label follows two spaces in parentheses; with no label the line ends at the number.
    EXPECT_EQ(BatchLine::setLine(3, true, QStringLiteral("Data 3")), QStringLiteral("* Set HI: 3  (Data 3)"));
    EXPECT_EQ(BatchLine::setLine(8, false, QStringLiteral("Enable")), QStringLiteral("* Set LO: 8  (Enable)"));
    EXPECT_EQ(BatchLine::setLine(0, true, std::nullopt), QStringLiteral("* Set HI: 0"));
    EXPECT_EQ(BatchLine::pauseLine(), QStringLiteral("* Pause"));
    EXPECT_EQ(BatchLine::waitLine(5, QStringLiteral("s")), QStringLiteral("* Wait 5 s"));
    EXPECT_EQ(BatchLine::waitLine(10000, QStringLiteral("hrs")), QStringLiteral("* Wait 10000 hrs"));
    // What the view writes, the runner reads back the same way.
    const BatchStep set = BatchLine::parse(BatchLine::setLine(7, true, QStringLiteral("Control 2")));
    EXPECT_EQ(set.level, 1);
    EXPECT_EQ(set.output, 7);
    EXPECT_EQ(BatchLine::parse(BatchLine::waitLine(2, QStringLiteral("min"))).waitMs, 120000);
}

// Bits are printed as bytes from the most significant end, the top byte padded: 12 bits of 0xABC
// give "AB 0C". With no bits the suffix follows "0x" with no space.
TEST(BatchLine, WordLogLine)
{
    struct Case
    {
        std::uint64_t value;
        int count;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        {0x1234, 16, "Sent", "0x12 34 Sent"},
        {0xABC, 12, "Received", "0xAB 0C Received"},
        {0xA5, 8, "Sent", "0xA5 Sent"},
        {0x5, 3, "Sent", "0x05 Sent"},
        {0xFFFFFFFFFFULL, 40, "Sent", "0xFF FF FF FF FF Sent"},
        {0, 0, "Sent", "0xSent"},
    };
    for (const Case& c : cases) {
        const auto bits = bitsOf(c.value, c.count);
        EXPECT_EQ(BatchLine::formatWordLogLine(c.count, bits.data(), QString::fromLatin1(c.suffix)),
                  QString::fromLatin1(c.text));
    }
}

// After a remove the selection moves to the row before, stays 0 when the first row goes, and is -1
// once the list is empty. Moves follow the moved row; a move at the edge, or any operation with no
// selection (-1), returns false and leaves list and selection as they were.
TEST(BatchListOps, SelectionRules)
{
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Case
    {
        const char* op;
        QStringList before;
        int selected;
        bool changed;
        QStringList after;
        int selectedAfter;
    };
    const Case cases[] = {
        {"remove", abc, 1, true, {"a", "c"}, 0},
        {"remove", abc, 0, true, {"b", "c"}, 0},
        {"remove", abc, 2, true, {"a", "b"}, 1},
        {"remove", {"a"}, 0, true, {}, -1},
        {"remove", abc, -1, false, abc, -1},
        {"up", abc, 1, true, {"b", "a", "c"}, 0},
        {"up", abc, 0, false, abc, 0},
        {"up", abc, -1, false, abc, -1},
        {"down", abc, 1, true, {"a", "c", "b"}, 2},
        {"down", abc, 2, false, abc, 2},
        {"down", abc, -1, false, abc, -1},
    };
    for (const Case& c : cases) {
        QStringList lines = c.before;
        int selected = c.selected;
        const QString op = QString::fromLatin1(c.op);
        // Any operation name other than "remove" or "up" runs moveDown.
        const bool changed = op == QLatin1String("remove") ? BatchListOps::remove(lines, selected)
                             : op == QLatin1String("up")   ? BatchListOps::moveUp(lines, selected)
                                                           : BatchListOps::moveDown(lines, selected);
        EXPECT_EQ(changed, c.changed) << c.op << " " << c.selected;
        EXPECT_EQ(lines, c.after) << c.op << " " << c.selected;
        EXPECT_EQ(selected, c.selectedAfter) << c.op << " " << c.selected;
    }
}
