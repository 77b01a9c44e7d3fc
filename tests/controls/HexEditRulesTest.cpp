/*
 * Table tests for HexEditRules, the editing rules of a hex field that work on plain text with a
 * selection start and end. They cover what a typed character becomes, which deleting keys are
 * refused because they would leave the "0x" prefix broken, which pastes are allowed, reading the
 * value and converting between hex and decimal within 64 bits, trimming to a length limit, and
 * which context menu entries are enabled. Leading zeros and the prefix do not count toward the 16
 * hex digits that 64 bits allow.
 */
#include "HexEditRules.h"

#include <gtest/gtest.h>

using Rules = HexEditRules;
using Kind = HexEditRules::CharKind;

TEST(HexEditRules, TypedCharacters)
{
    // Each row gives the text, the selection from s to e, the typed character, the typing limit,
    // and the expected kind and inserted character.
    struct Row
    {
        const char* text;
        int s, e;
        char ch;
        int maxLen;
        Kind kind;
        char result; // 0: no character goes in
    } rows[] = {
        {"", 0, 0, 'a', 2, Kind::Accept, 'A'},
        {"A", 1, 1, 'b', 2, Kind::Accept, 'B'},
        {"", 0, 0, '7', 2, Kind::Accept, '7'},
        {"", 0, 0, 'g', 2, Kind::Reject, 0},
        {"", 0, 0, 'x', 2, Kind::Reject, 0},
        {"0", 1, 1, 'X', 4, Kind::Reject, 0},
        {"", 0, 0, ' ', 2, Kind::Reject, 0},
        // at the limit: refused unless everything is selected
        {"12", 2, 2, '3', 2, Kind::Reject, 0},
        {"12", 1, 2, '3', 2, Kind::Reject, 0},
        {"12", 0, 2, '3', 2, Kind::ClearThenAccept, '3'},
        {"12", 0, 2, 'z', 2, Kind::ClearThenAccept, 0},
        // nothing typed into or before the prefix
        {"0x12", 0, 0, '1', 8, Kind::Reject, 0},
        {"0x12", 1, 1, '1', 8, Kind::Reject, 0},
        {"0x12", 2, 2, '1', 8, Kind::Accept, '1'},
        // a 17th significant digit would overflow 64 bits
        {"FFFFFFFFFFFFFFFF", 16, 16, '1', 40, Kind::Reject, 0},
        {"0x0FFFFFFFFFFFFFFF", 18, 18, '1', 40, Kind::Accept, '1'},
        {"000FFFFFFFFFFFFFFFF", 0, 0, '0', 40, Kind::Accept, '0'},
    };
    // In the 64-bit rows the prefix and leading zeros are not counted: "0x0" followed by fifteen
    // F's takes a sixteenth digit, while sixteen F's refuse a seventeenth.
    for (const Row& r : rows) {
        // charAction returns a kind and the character to insert, with lower-case hex digits given
        // back in upper case.
        const auto a = Rules::charAction(QString::fromLatin1(r.text), r.s, r.e, QChar(r.ch), r.maxLen);
        EXPECT_EQ(a.kind, r.kind) << r.text << " + " << r.ch;
        // The character is checked only when it is not refused; ClearThenAccept with 'z' clears
        // the whole selection but inserts the empty QChar.
        if (r.kind != Kind::Reject) {
            EXPECT_EQ(a.ch, r.result ? QChar(r.result) : QChar()) << r.text << " + " << r.ch;
        }
    }
}

// In these rows a key is refused exactly when the text left would begin with the prefix's 'x'
// without its '0'; text without a prefix never refuses.
TEST(HexEditRules, KeysThatWouldBreakThePrefix)
{
    using K = Rules::Key;
    struct Row
    {
        K key;
        const char* text;
        int s, e;
        bool allowed;
    } rows[] = {
        {K::Backspace, "0x12", 1, 1, false}, {K::Backspace, "0x12", 0, 1, false},
        {K::Backspace, "0x12", 2, 2, true},  {K::Backspace, "012", 1, 1, true},
        {K::Delete, "0x12", 0, 0, false},    {K::Delete, "0x12", 0, 1, false},
        {K::Delete, "0x12", 0, 2, true},     {K::Delete, "0x12", 2, 2, true},
        {K::Cut, "0x12", 0, 1, false},       {K::Cut, "0x12", 0, 4, true},
        {K::Cut, "012", 0, 1, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Rules::keyAllowed(r.key, QString::fromLatin1(r.text), r.s, r.e), r.allowed)
            << int(r.key) << " " << r.text << " " << r.s << "," << r.e;
}

// The paste replaces the selection and the text that results is checked: "0" followed by "x5"
// makes a valid "0x5", but "1" followed by "x5" does not.
TEST(HexEditRules, Pastes)
{
    struct Row
    {
        const char* text;
        int s, e;
        const char* paste;
        bool valid;
    } rows[] = {
        {"", 0, 0, "0x1F", true},
        {"2", 1, 1, "0x1F", false},
        {"0", 1, 1, "x5", true},
        {"1", 1, 1, "x5", false},
        {"0x12", 0, 2, "0xAB", true},
        {"0x12", 0, 0, "0xAB", false},
        {"0x12", 1, 1, "5", false},
        {"0x12", 4, 4, "5", true},
        {"", 0, 0, "", true},
        {"", 0, 0, "12G", false},
        {"", 0, 0, "1 2", false},
        {"", 0, 0, "abcdef", true},
        {"", 0, 0, "x", false},
        // longer than the typing limit is fine, more than 64 bits is not
        {"", 0, 0, "FFFFFFFFFFFFFFFF", true},
        {"", 0, 0, "1FFFFFFFFFFFFFFFF", false},
        {"0x", 2, 2, "0000FFFFFFFFFFFFFFFF", true},
        {"F", 1, 1, "FFFFFFFFFFFFFFFF", false},
    };
    // The last row makes seventeen significant F's, more than 64 bits hold.
    for (const Row& r : rows)
        EXPECT_EQ(Rules::isValidPaste(QString::fromLatin1(r.text), r.s, r.e, QString::fromLatin1(r.paste)), r.valid)
            << r.text << " <- " << r.paste << " at " << r.s << "," << r.e;
    // normalisePaste writes the prefix's x in lower case and the digits in upper case.
    EXPECT_EQ(Rules::normalisePaste(u"0Xab"), QStringLiteral("0xAB"));
}

TEST(HexEditRules, ValueConvertAndLimit)
{
    // The flag says the text is hex; in that case a prefix, leading zeros or no digits at all
    // still give a value.
    EXPECT_EQ(Rules::getValue(u"0x1F", true), 31u);
    EXPECT_EQ(Rules::getValue(u"1F", true), 31u);
    EXPECT_EQ(Rules::getValue(u"001F", true), 31u);
    EXPECT_EQ(Rules::getValue(u"", true), 0u);
    EXPECT_EQ(Rules::getValue(u"0x", true), 0u);
    EXPECT_EQ(Rules::getValue(u"FFFFFFFFFFFFFFFF", true), ~std::uint64_t(0));
    EXPECT_EQ(Rules::getValue(u"26", false), 26u);
    // A text that does not begin with a number reads as 0, also when converted.
    EXPECT_EQ(Rules::getValue(u"G1", true), 0u);
    EXPECT_EQ(Rules::getValue(u"0xG1", true), 0u);
    EXPECT_EQ(Rules::getValue(u"x1", false), 0u);
    EXPECT_EQ(Rules::convert(u"G1", true), QStringLiteral("0"));
    EXPECT_EQ(Rules::convert(u"x1", false), QStringLiteral("0x0"));

    EXPECT_EQ(Rules::convert(u"1A", true), QStringLiteral("26"));
    EXPECT_EQ(Rules::convert(u"0x1A", true), QStringLiteral("26"));
    EXPECT_EQ(Rules::convert(u"26", false), QStringLiteral("0x1A"));
    // 64 bits wide both ways
    EXPECT_EQ(Rules::convert(u"FFFFFFFFFFFFFFFF", true), QStringLiteral("18446744073709551615"));
    EXPECT_EQ(Rules::convert(u"18446744073709551615", false), QStringLiteral("0xFFFFFFFFFFFFFFFF"));
    // With no digits to convert, convert gives an empty optional rather than "0".
    EXPECT_FALSE(Rules::convert(u"", true));
    EXPECT_FALSE(Rules::convert(u"0x", true));

    // setLimit keeps the last characters up to the limit; shorter text stays as it is.
    EXPECT_EQ(Rules::setLimit(QStringLiteral("ABCD"), 2), QStringLiteral("CD"));
    EXPECT_EQ(Rules::setLimit(QStringLiteral("A"), 2), QStringLiteral("A"));
}

TEST(HexEditRules, MenuState)
{
    const std::optional<QString> none;
    // The arguments here are text, selection, undo availability, read-only flag and clipboard
    // text; empty text with nothing to undo enables no entry.
    auto m = Rules::menuState(u"", 0, 0, false, false, none);
    EXPECT_FALSE(m.undo || m.cut || m.copy || m.paste || m.del || m.selectAll || m.convert);

    m = Rules::menuState(u"0x12", 0, 1, true, false, QStringLiteral("5"));
    EXPECT_TRUE(m.undo);
    EXPECT_TRUE(m.copy);
    EXPECT_FALSE(m.cut); // the prefix's 0 alone
    EXPECT_FALSE(m.del);
    // Pasting "5" over the prefix's "0" would give "5x12", so paste is disabled.
    EXPECT_FALSE(m.paste);
    EXPECT_TRUE(m.selectAll);
    EXPECT_TRUE(m.convert);

    m = Rules::menuState(u"12", 0, 2, true, true, QStringLiteral("5"));
    EXPECT_FALSE(m.undo); // read-only
    EXPECT_FALSE(m.cut);
    EXPECT_FALSE(m.paste);
    EXPECT_TRUE(m.copy);
    EXPECT_FALSE(m.selectAll); // already all selected

    // "ab" pasted at the end of "12" stays valid hex, so paste is enabled.
    m = Rules::menuState(u"12", 2, 2, false, false, QStringLiteral("ab"));
    EXPECT_TRUE(m.paste);
    EXPECT_FALSE(Rules::menuState(u"0x", 2, 2, false, false, none).convert);
}
