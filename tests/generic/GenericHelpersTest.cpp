#include "GenericAdc.h"
#include "GenericLog.h"
#include "GenericLogHandOff.h"
#include "GenericLogLines.h"
#include "GenericWord.h"
#include "QuickCommandOrder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
GenericWord::Bits bitsOf(std::uint64_t value)
{
    GenericWord::Bits bits{};
    for (int i = 0; i < GenericWord::kButtonCount; ++i)
        bits[i] = (value >> i) & 1u;
    return bits;
}

std::vector<std::uint8_t> arrayOf(std::uint64_t value, int count)
{
    std::vector<std::uint8_t> bits(std::size_t(std::max(count, 1)), 0);
    for (int i = 0; i < count && i < 64; ++i)
        bits[i] = (value >> i) & 1u;
    return bits;
}
} // namespace

TEST(GenericLogTest, LineGroupsBitsFromTheTop)
{
    struct Case { std::uint64_t value; int count; const char* suffix; const char* line; };
    const Case cases[] = {
        {0x1234, 16, "Sent", "0x12 34 Sent"},
        {0xABC, 12, "Received", "0xAB 0C Received"},
        {0xA5C3, 16, "Received", "0xA5 C3 Received"},
        {0x5, 3, "Sent", "0x05 Sent"},
        {0xA5, 8, "Sent", "0xA5 Sent"},
        {0x8000000001ull, 40, "Sent", "0x80 00 00 00 01 Sent"},
        {0x1FF, 9, "Sent", "0xFF 01 Sent"},
    };
    for (const Case& c : cases) {
        const auto bits = arrayOf(c.value, c.count);
        EXPECT_EQ(GenericLog::formatLine(c.count, bits.data(), QString::fromLatin1(c.suffix)),
                  QString::fromLatin1(c.line))
            << c.line;
    }
}

TEST(GenericLogTest, LinesKeepEverythingAndSaveWithCrLf)
{
    TestEnvironment::reset();
    // Enough lines to fill several storage blocks: none may be lost or changed.
    GenericLogLines lines;
    char text[GenericLog::kMaxLineLength];
    const int total = 20000;
    for (int i = 0; i < total; ++i) {
        const auto bits = arrayOf(std::uint64_t(i), 144);
        lines.append(text, GenericLog::formatLine(144, bits.data(), i % 2 ? "Received" : "Sent", text));
    }
    ASSERT_EQ(lines.count(), std::size_t(total));
    EXPECT_EQ(QString(lines.line(0)), QStringLiteral("0x") + QStringLiteral("00 ").repeated(18) + QStringLiteral("Sent"));
    EXPECT_EQ(QString(lines.line(total - 1)),
              QStringLiteral("0x") + QStringLiteral("00 ").repeated(16) + QStringLiteral("4E 1F Received"));

    const QString path = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("TamborLog.txt"));
    ASSERT_TRUE(lines.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = file.readAll().split('\n');
    ASSERT_EQ(written.size(), total + 1); // the last line end leaves an empty rest
    for (int row : {0, 1, 4095, 12345, total - 1})
        EXPECT_EQ(written[row], QString(lines.line(std::size_t(row))).toLatin1() + '\r') << row;
    EXPECT_TRUE(written.last().isEmpty());

    // A place that cannot be written is reported.
    EXPECT_FALSE(lines.save(QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("no/such/dir/x.txt"))));
    lines.clear();
    EXPECT_EQ(lines.count(), 0u);
    EXPECT_TRUE(QString(lines.line(0)).isEmpty());

    // Lines of every length the store packs differently (empty, the last short length, long
    // ones, one that crosses into a new block, ones longer than a block kept on their own), and
    // text beyond Latin-1, each read back whole, in order, and saved as UTF-8.
    QStringList reference;
    for (int i = 0; i < 3000; ++i) {
        const int length = (i * 37) % 600;
        QString text = QString(length, QLatin1Char('a' + i % 26));
        if (i % 7 == 0)
            text += QStringLiteral(" \u2192 \u03A9");
        reference << text;
        lines.append(text);
    }
    for (int length : {252, 253, 254, 255, 0, 4096, 4097, 65531, 65532, 70000}) {
        reference << QString(length, QLatin1Char('z'));
        lines.append(reference.last());
    }
    // 80,000 bytes of characters of two and three bytes: no cut, and none inside a character.
    const QString wide = QStringLiteral("\u20AC").repeated(20000) + QStringLiteral("\u00E9").repeated(10000);
    ASSERT_EQ(wide.toUtf8().size(), 80000);
    for (int i = 0; i < 3; ++i) {
        reference << wide << QStringLiteral("after %1").arg(i);
        lines.append(wide);
        lines.append(reference.last());
    }
    ASSERT_EQ(lines.count(), std::size_t(reference.size()));
    for (qsizetype row = 0; row < reference.size(); ++row) {
        ASSERT_EQ(lines.line(std::size_t(row)), reference[row]) << row;
        ASSERT_EQ(lines.length(std::size_t(row)), int(reference[row].toUtf8().size())) << row;
    }
    // Walked from any row, line after line, the same lines; the walk stops when told.
    for (std::size_t from : {std::size_t(0), std::size_t(31), std::size_t(33), std::size_t(reference.size() - 7)}) {
        QStringList walked;
        lines.visit(from, [&](const char* text, int length) {
            walked << QString::fromUtf8(text, length);
            return walked.size() < 40;
        });
        EXPECT_EQ(walked, reference.mid(qsizetype(from), 40)) << from;
    }
    ASSERT_TRUE(lines.save(path));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ(saved, (reference.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    EXPECT_EQ(GenericLog::withDefaultExtension(QStringLiteral("/tmp/log")), QStringLiteral("/tmp/log.txt"));
    EXPECT_EQ(GenericLog::withDefaultExtension(QStringLiteral("/tmp/log.csv")), QStringLiteral("/tmp/log.csv"));
}

// Typing the first letters of a line finds it wherever it is among many blocks of lines, letters
// of either case alike, beyond ASCII too, after the line it starts from and then from the first;
// the longest line is known as lines come.
TEST(GenericLogTest, LinesAreFoundByTheirFirstLetters)
{
    GenericLogLines lines;
    EXPECT_EQ(lines.findStartingWith(0, QStringLiteral("0")), 0u) << "none in an empty log";
    constexpr std::size_t kLines = 40000; // several blocks
    const std::pair<std::size_t, QString> special[] = {
        {2, QStringLiteral("Status at the start")}, // the same first letters in another block
        {5, QStringLiteral("reset")},
        {20000, QStringLiteral("Zulu") + QString(10000, QLatin1Char('x'))},
        {25000, QStringLiteral("Status word")},
        {33333, QStringLiteral("\u00C9TAT")},
        {39990, QStringLiteral("\u03A9mega")},
    };
    for (std::size_t row = 0, next = 0; row < kLines; ++row) {
        if (next < std::size(special) && special[next].first == row)
            lines.append(special[next++].second);
        else
            lines.append(QString::asprintf("0x%02X %02X Sent", unsigned(row >> 8) & 0xFF, unsigned(row) & 0xFF));
    }
    ASSERT_EQ(lines.count(), kLines);
    EXPECT_EQ(lines.longestRow(), 20000u);
    EXPECT_EQ(lines.longestLine(), 10004);

    struct Case
    {
        std::size_t from;
        const char16_t* prefix;
        std::size_t found;
    };
    const Case cases[] = {
        {3, u"s", 25000},           {0, u"STATUS W", 25000},  {25000, u"st", 25000},  {25001, u"s", 2},
        {3, u"status", 25000},      {0, u"status", 2},
        {0, u"\u03C9", 39990},      {0, u"\u03C9MEG", 39990}, {0, u"\u00E9tat", 33333}, {0, u"zulux", 20000},
        {6, u"R", 5},               {0, u"q", kLines},        {0, u"zulu y", kLines}, {0, u"0x7A 1", 0x7A10},
        {0x7A20, u"0x7A 1", 0x7A10}, {7, u"", 7},
    };
    for (const Case& c : cases) {
        const QString prefix = QString::fromUtf16(c.prefix);
        EXPECT_EQ(lines.findStartingWith(c.from, prefix), c.found) << prefix.toStdString() << " from " << c.from;
    }
}

// A worker's lines reach the taker whole and in order while it goes on adding; the taker is
// asked to come only when the hand-off was empty; a cleared hand-off gives nothing.
TEST(GenericLogTest, HandOffKeepsAWorkersLinesInOrder)
{
    GenericLogHandOff handOff;
    QStringList taken;
    const auto take = [&] {
        handOff.takeAll([&](const char* text, int length) { taken << QString::fromUtf8(text, length); });
    };
    EXPECT_TRUE(handOff.add(QStringLiteral("Reset")));
    EXPECT_FALSE(handOff.add(QString()));
    EXPECT_FALSE(handOff.add(QStringLiteral("\u03A9 gain")));
    take();
    EXPECT_EQ(taken, QStringList({"Reset", "", QStringLiteral("\u03A9 gain")}));
    EXPECT_TRUE(handOff.empty());
    EXPECT_TRUE(handOff.add(QStringLiteral("dropped")));
    handOff.clear();
    taken.clear();
    take();
    EXPECT_TRUE(taken.isEmpty());

    // The taker takes only when asked, as the view does on its event: no line may be left
    // waiting with nobody asked to take it.
    constexpr int kLines = 20000;
    std::atomic<int> asked{0};
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i)
            if (handOff.add(QString::number(i)))
                ++asked;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (taken.size() < kLines && std::chrono::steady_clock::now() < deadline) {
        if (asked.exchange(0) > 0)
            take();
        else
            std::this_thread::yield();
    }
    worker.join();
    ASSERT_EQ(taken.size(), kLines);
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(taken[i], QString::number(i)) << i;
    EXPECT_TRUE(handOff.empty());
}

TEST(GenericWordTest, LengthsLimitsAndText)
{
    const std::pair<int, int> visible[] = {{8, 8}, {16, 16}, {24, 24}, {32, 32}, {40, 40},
                                           {12, 8}, {48, 8}, {144, 8}, {0, 8}};
    for (auto [length, shown] : visible)
        EXPECT_EQ(GenericWord::visibleBitCount(length), shown) << length;
    EXPECT_EQ(GenericWord::hexLimit(8), 2);
    EXPECT_EQ(GenericWord::hexLimit(40), 10);
    EXPECT_EQ(GenericWord::keepRight(QStringLiteral("1234"), 2), QStringLiteral("34"));
    EXPECT_EQ(GenericWord::keepRight(QStringLiteral("34"), 4), QStringLiteral("34"));

    EXPECT_EQ(GenericWord::hexText(0), QStringLiteral("0"));
    EXPECT_EQ(GenericWord::hexText(0xabc), QStringLiteral("ABC"));
    EXPECT_EQ(GenericWord::hexText(~std::uint64_t(0)), QStringLiteral("FFFFFFFFFFFFFFFF"));
}

TEST(GenericWordTest, BitsAndValueStayWithinButtonsAndSixtyFourBits)
{
    // Only positions below min(length, 40) come from the buttons.
    const GenericWord::Bits all = bitsOf(0xFFFFFFFFFFull);
    EXPECT_EQ(GenericWord::valueFromBits(all, 8), 0xFFu);
    EXPECT_EQ(GenericWord::valueFromBits(all, 40), 0xFFFFFFFFFFull);
    EXPECT_EQ(GenericWord::valueFromBits(all, 144), 0xFFFFFFFFFFull);

    GenericWord::Bits bits = bitsOf(0xFF00);
    GenericWord::setBitsFromValue(bits, 0x12, 8); // upper buttons keep their state
    EXPECT_EQ(GenericWord::valueFromBits(bits, 40), 0xFF12u);
    GenericWord::setBitsFromValue(bits, ~std::uint64_t(0), 144); // no write past 40
    EXPECT_EQ(GenericWord::valueFromBits(bits, 40), 0xFFFFFFFFFFull);

    BitVector long80(80, 1);
    EXPECT_EQ(GenericWord::valueFromVector(long80), ~std::uint64_t(0));
    EXPECT_EQ(GenericWord::valueFromVector(BitVector{1, 0, 1}), 5u);
}

TEST(GenericWordTest, ComposeVectorInBothModes)
{
    struct Case { bool binary; std::uint64_t buttons; std::uint64_t value; int length; int firstOne; int lastOne; int ones; };
    const Case cases[] = {
        // Binary: elements come from the 40 buttons; beyond 40 stay 0.
        {true, 0xFFFFFFFFFFull, 0, 8, 0, 7, 8},
        {true, 0xFFFFFFFFFFull, 0, 32, 0, 31, 32},
        {true, 0xFFFFFFFFFFull, 0, 144, 0, 39, 40},
        // Hex: elements from the value; at or above 64 stay 0.
        {false, 0, ~std::uint64_t(0), 16, 0, 15, 16},
        {false, 0, ~std::uint64_t(0), 144, 0, 63, 64},
        {false, 0, 0x8001, 16, 0, 15, 2},
        {false, 0xFF, 0, 8, -1, -1, 0}, // hex mode ignores the buttons
    };
    for (const Case& c : cases) {
        const BitVector v = GenericWord::composeVector(c.binary, bitsOf(c.buttons), c.value, c.length);
        ASSERT_EQ(int(v.size()), c.length);
        int first = -1, last = -1, ones = 0;
        for (int i = 0; i < c.length; ++i)
            if (v[i]) {
                if (first < 0)
                    first = i;
                last = i;
                ++ones;
            }
        EXPECT_EQ(first, c.firstOne) << c.length;
        EXPECT_EQ(last, c.lastOne) << c.length;
        EXPECT_EQ(ones, c.ones) << c.length;
    }
}

TEST(GenericAdcTest, RequestPacketAndVoltageText)
{
    for (int channel : {0, 7, 15}) {
        const auto packet = GenericAdc::requestPacket(channel);
        for (int i = 0; i < 16; ++i) {
            const int expected = i == 0 ? 0x80 : i == 1 ? 1 : i == 7 ? channel : 0;
            EXPECT_EQ(packet[i], expected) << "channel " << channel << " byte " << i;
        }
    }
    const std::tuple<int, int, const char*> readings[] = {
        {0xFF, 0xFF, "3.30 V"}, {0x80, 0x00, "1.65 V"}, {0, 0, "0.00 V"}, {0x3F, 0xFF, "0.82 V"}};
    for (auto [high, low, text] : readings)
        EXPECT_EQ(GenericAdc::voltageText(std::uint8_t(high), std::uint8_t(low)), QString::fromLatin1(text));
}

TEST(QuickCommandOrderTest, SortsWithoutRegardToCaseWithOneFixedOrderForTies)
{
    // Ordinal order would put every upper-case name before "alpha2" and "beta".
    const QStringList names = {QStringLiteral("beta"), QStringLiteral("Cmd2"), QStringLiteral("reset"),
                               QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("Reset")};
    const QStringList expected = {QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("beta"),
                                  QStringLiteral("Cmd2"), QStringLiteral("Reset"), QStringLiteral("reset")};
    EXPECT_EQ(QuickCommandOrder::sorted(names), expected);
    // Names equal but for case come out the same whatever order they went in.
    QStringList reversed(names.rbegin(), names.rend());
    EXPECT_EQ(QuickCommandOrder::sorted(reversed), expected);
    EXPECT_FALSE(QuickCommandOrder::lessThan(QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_NE(QuickCommandOrder::lessThan(QStringLiteral("Reset"), QStringLiteral("reset")),
              QuickCommandOrder::lessThan(QStringLiteral("reset"), QStringLiteral("Reset")));

    const std::pair<const char*, int> inserts[] = {{"BETA2", 3}, {"aaa", 0}, {"zed", 6}, {"Alpha", 1}, {"cmd2", 4}};
    for (auto [name, position] : inserts)
        EXPECT_EQ(QuickCommandOrder::insertPosition(expected, QString::fromLatin1(name)), position) << name;
}
