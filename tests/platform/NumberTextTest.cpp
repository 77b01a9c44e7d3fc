#include "NumberText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

struct IntRow
{
    const char* text;
    std::int64_t value;
    bool ok;
    bool overflow;
};

TEST(NumberText, LeadingIntTable)
{
    const IntRow rows[] = {
        {"12", 12, true, false},
        {"12abc", 12, true, false},
        {"  -7", -7, true, false},
        {"+5", 5, true, false},
        {"", 0, false, false},
        {"abc", 0, false, false},
        {"-", 0, false, false},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), true, false},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max(), true, true},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), true, false},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max(), true, true},
    };
    for (const IntRow& row : rows) {
        bool ok = !row.ok, overflow = !row.overflow;
        EXPECT_EQ(NumberText::leadingInt(QString::fromLatin1(row.text), &ok, &overflow), row.value) << row.text;
        EXPECT_EQ(ok, row.ok) << row.text;
        EXPECT_EQ(overflow, row.overflow) << row.text;
    }
}

TEST(NumberText, LeadingHexTable)
{
    struct Row
    {
        const char* text;
        std::uint64_t value;
        bool ok;
        bool overflow;
    } rows[] = {
        {"1F", 0x1F, true, false},
        {"1FZ", 0x1F, true, false},
        {"0x1f", 0x1F, true, false},
        {"0X00ff", 0xFF, true, false},
        {"0x", 0, true, false}, // the "0" before the x is a digit
        {"zz", 0, false, false},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull, true, false},
        {"1FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull, true, true},
    };
    for (const Row& row : rows) {
        bool ok = !row.ok, overflow = !row.overflow;
        EXPECT_EQ(NumberText::leadingHex(QString::fromLatin1(row.text), &ok, &overflow), row.value) << row.text;
        EXPECT_EQ(ok, row.ok) << row.text;
        EXPECT_EQ(overflow, row.overflow) << row.text;
    }
}

TEST(NumberText, DoublesIgnoreTheDesktopLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // A German desktop would read "1.5" as 1 and print 1,65 with the C library's own calls.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    bool ok = false;
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"1.5", &ok), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"  2.25ms", &ok), 2.25);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"-3e2", &ok), -300.0);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"x", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(NumberText::formatDouble(1.654, 2), QStringLiteral("1.65"));

    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, DoubleEdgeRows)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        const char* text;
        double value;
        bool ok;
    } rows[] = {
        {"+2.5", 2.5, true},   {"+-2", 0.0, false},  {"1e999", inf, true},
        {"-1e999", -inf, true}, {"1e-999", 0.0, true}, {".5x", 0.5, true},
        {"", 0.0, false},      {"-", 0.0, false},
    };
    for (const Row& r : rows) {
        bool ok = !r.ok;
        EXPECT_EQ(NumberText::leadingDouble(QString::fromLatin1(r.text), &ok), r.value) << r.text;
        EXPECT_EQ(ok, r.ok) << r.text;
    }
}
