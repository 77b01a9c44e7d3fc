#include "ChildProgram.h"
#include "NumberText.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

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

namespace {
// Sets the C library's numbers to a German desktop's ("1,5") for the life of the scope.
// Uses an installed de_DE locale; without one, builds a stand-in whose numbers are de_DE's
// (decimal comma, thousands point) with localedef into a temporary folder. `active()` is
// false when neither works, and `why()` says what was missing.
class GermanCNumbers
{
public:
    GermanCNumbers()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = current ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) && usesComma())
                return;
        }
        buildStandIn();
    }
    ~GermanCNumbers()
    {
        // LOCPATH first: while set, the C library looks for the saved locale in our folder only.
        if (m_setLocPath)
            qunsetenv("LOCPATH");
        std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    bool active() const { return usesComma(); }
    QString why() const { return m_why; }

private:
    static bool usesComma()
    {
        const lconv* conv = std::localeconv();
        return conv && conv->decimal_point && std::string(conv->decimal_point) == ",";
    }

    void buildStandIn()
    {
        m_why = QStringLiteral("no de_DE locale is installed");
        if (!m_dir.isValid() || !qEnvironmentVariableIsEmpty("LOCPATH"))
            return;
        QFile source(m_dir.filePath(QStringLiteral("de_numbers")));
        if (!source.open(QIODevice::WriteOnly))
            return;
        source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        source.close();
        ChildProgram localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        // -c: the other categories are left undefined on purpose, which localedef warns about.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                         m_dir.filePath(QStringLiteral("de_DE"))});
        if (!localedef.waitForFinished(60000)) {
            m_why += QStringLiteral(" and localedef could not build a stand-in (%1)").arg(localedef.errorString());
            return;
        }
        qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
        m_setLocPath = true;
        // Named without a character set: the stand-in has the default one, not UTF-8.
        if (!std::setlocale(LC_NUMERIC, "de_DE") || !usesComma())
            m_why += QStringLiteral(" and the localedef stand-in did not load");
    }

    std::string m_saved;
    QTemporaryDir m_dir;
    bool m_setLocPath = false;
    QString m_why;
};

struct GermanQtLocale
{
    GermanQtLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanQtLocale() { QLocale::setDefault(QLocale::c()); }
};

void expectCLocaleNumbers()
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"1.5", &ok), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"  2.25ms", &ok), 2.25);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"-3e2", &ok), -300.0);
    // A German "1,5" is the number 1 followed by other text, as in the files.
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"1,5", &ok), 1.0);
    EXPECT_DOUBLE_EQ(NumberText::leadingDouble(u"x", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(NumberText::formatDouble(1.654, 2), QStringLiteral("1.65"));
    EXPECT_EQ(NumberText::formatDouble(-1234.5, 1), QStringLiteral("-1234.5"));
    EXPECT_EQ(NumberText::leadingInt(u"1.234"), 1);
    EXPECT_EQ(NumberText::leadingHex(u"1,F"), 1u);
}
} // namespace

TEST(NumberText, NumbersIgnoreQtsDesktopLocale)
{
    GermanQtLocale german;
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    expectCLocaleNumbers();
}

TEST(NumberText, NumbersIgnoreTheCLibrarysDesktopLocale)
{
    // QApplication sets the C library's locale from the desktop, which makes strtod and
    // printf read and write "1,5" on a German one.
    GermanCNumbers german;
    if (!german.active())
        GTEST_SKIP() << "C library half skipped: " << german.why().toStdString()
                     << "; the Qt half (NumbersIgnoreQtsDesktopLocale) ran";
    // The locale really is in force: the C library itself now misreads "1.5".
    ASSERT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.0);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.654);
    ASSERT_STREQ(printed, "1,65");
    expectCLocaleNumbers();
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

TEST(NumberText, OutOfRangeDoublesDependOnDigitsAndExponentTogether)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QString zeros(420, QLatin1Char('0'));
    struct Row
    {
        QString text;
        double value;
    } rows[] = {
        {QStringLiteral("1") + zeros + QStringLiteral("e-10"), inf},          // 1e410
        {QStringLiteral("-1") + zeros + QStringLiteral("e-10;"), -inf},
        {QStringLiteral("0.") + zeros + QStringLiteral("1e+10"), 0.0},        // 1e-411
        {QStringLiteral("1e400"), inf},
        {QStringLiteral("-1e-400"), -0.0},
    };
    for (const Row& r : rows) {
        bool ok = false;
        const double value = NumberText::leadingDouble(r.text, &ok);
        EXPECT_EQ(value, r.value) << r.text.left(12).toStdString();
        EXPECT_EQ(std::signbit(value), std::signbit(r.value)) << r.text.left(12).toStdString();
        EXPECT_TRUE(ok);
    }
}
