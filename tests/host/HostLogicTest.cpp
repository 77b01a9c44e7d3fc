/*
 * Table-driven checks of host logic that needs no device: command-line parsing, decoding of dongle
 * replies, filtering of device-change events, loading S-record files and the expanded-devices
 * file. Each test lists rows of input and expected result, runs the function under test on every
 * row and compares the two. The file-based tests first call TestEnvironment::reset and write their
 * input under TestEnvironment::dataHome.
 */
#include "CTamborCommandLineInfo.h"
#include "DeviceChangeFilter.h"
#include "ExpandedDevicesFile.h"
#include "ReplyDecoder.h"
#include "SRecordReader.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

// ---- Command line -----------------------------------------------------------------------

TEST(CommandLine, TableOfParameters)
{
    // Each row holds the arguments, the flag handed to deviceName, and the device and path
    // expected back.
    struct Row
    {
        QStringList args;
        bool marker;
        QString device;
        QString path;
    };
    // A later device and path replace earlier ones: "Pallix /a Quarrow /b" ends as Quarrow and /b.
    // Lower-case "pallix" matches no device. "Istrel" reads back as "Corvane" only when the marker
    // is true.
    const std::vector<Row> rows = {
        {{}, false, "", ""},
        {{"Pallix"}, false, "Pallix", ""},
        {{"Pallix", "/a"}, false, "Pallix", "/a"},
        {{"Pallix", "/a", "Quarrow", "/b"}, false, "Quarrow", "/b"},
        {{"pallix", "x"}, false, "", ""},
        {{"Istrel", "p"}, true, "Corvane", "p"},
        {{"Istrel", "p"}, false, "Istrel", "p"},
        {{"x.spi"}, false, "", ""},
        // An absolute path is a parameter like any other, never a stripped flag.
        {{"Quarrow", "/abs/path/list.txt"}, false, "Quarrow", "/abs/path/list.txt"},
        {{"/Pallix", "x"}, false, "", ""},
        // A device name right after a device is the path and still selects its device.
        {{"Istrel", "Pallix", "/c"}, false, "Pallix", "/c"},
    };
    for (const Row& row : rows) {
        // A fresh parser for each row, so nothing from an earlier row carries over.
        CTamborCommandLineInfo info;
        info.Parse(row.args);
        SCOPED_TRACE(row.args.join(' ').toStdString());
        EXPECT_EQ(info.deviceName(row.marker), row.device);
        EXPECT_EQ(info.path(), row.path);
        // hasDevice must agree with whether the expected device is non-empty.
        EXPECT_EQ(info.hasDevice(), !row.device.isEmpty());
    }
}

// ---- Reply decoding ---------------------------------------------------------------------

TEST(ReplyDecoder, HexTextGroupsFromTheTopBit)
{
    // value is the word, n the number of its bits to show, text the hex expected after the prefix.
    struct Row
    {
        std::uint64_t value;
        int n;
        const char* text;
    };
    // Digits come in byte groups from the top bit down, and a short last group gets its own two
    // digits. 0xABC over 12 bits gives AB from bits 11..4, then 0C from bits 3..0. 0x5 over 3 bits
    // gives 05, and 0 bits gives no digits.
    const Row rows[] = {
        {0x1234, 16, "1234"}, {0xABC, 12, "AB0C"}, {0x5, 3, "05"}, {0, 0, ""},
        {0xFFFFFFFFFFull, 40, "FFFFFFFFFF"}, {0x80, 8, "80"},
    };
    for (const Row& r : rows) {
        const auto bits = bitsOf(r.value, r.n);
        EXPECT_EQ(ReplyDecoder::hexText(QStringLiteral("Word Sent: 0x"), bits.data(), r.n),
                  QStringLiteral("Word Sent: 0x") + QLatin1String(r.text))
            << r.n;
    }
}

TEST(ReplyDecoder, KindsByFirstByteGenerationAndLength)
{
    // code is the word length in bits asked for, and newProtocol picks the reply generation.
    struct Row
    {
        std::vector<std::uint8_t> bytes;
        bool newProtocol;
        int code;
        ReplyDecoder::Kind kind;
    };
    using K = ReplyDecoder::Kind;
    // 0xFA in byte 0 means a version reply in either generation. With the same bytes, a
    // new-generation 0x85 reply is Status at 16 and 96 bits but SpiReply at 144.
    const std::vector<Row> rows = {
        {{0xFA, 5, 4, 1}, true, 16, K::Version},
        {{0xFA, 4, 2, 0, 0, 0, 0, 0}, false, 8, K::Version},
        {{9, 0, 0, 0, 0, 0, 0, 0}, false, 16, K::Ignored},
        {{0x85, 0x21, 0, 0, 0x12, 0x34, 0, 0}, true, 16, K::Status},
        {{0x85, 0x21, 0, 0, 0x12, 0x34, 0, 0}, true, 96, K::Status},
        // Long words can start with any byte.
        {{0x85, 0x21, 0, 0, 0x12, 0x34, 0, 0}, true, 144, K::SpiReply},
        {{0x85, 0, 0, 0x12, 0x34, 0, 0, 0}, false, 16, K::SpiReply},
        // Outputs-only replies: byte 0 bit 6 in the old generation, byte 1 bit 6 in the new.
        {{0x40, 0, 0, 0, 0, 0, 0, 0}, false, 16, K::OutputsOnly},
        {{0x10, 0x40, 0, 0, 0, 0, 0, 0}, true, 16, K::OutputsOnly},
        {{0x40, 0x00, 0, 0, 0, 0, 0, 0}, true, 16, K::SpiReply},
        {{}, true, 16, K::Empty},
    };
    for (const Row& r : rows) {
        ReplyDecoder::Reply reply;
        ReplyDecoder::decode(r.bytes.data(), int(r.bytes.size()), r.newProtocol, r.code, &reply);
        EXPECT_EQ(int(reply.kind), int(r.kind)) << "byte0 " << (r.bytes.empty() ? -1 : r.bytes[0]) << " code " << r.code;
    }
    // Major, minor and patch come from bytes 1, 2 and 3 of a version reply.
    ReplyDecoder::Reply v;
    const std::uint8_t version[] = {0xFA, 5, 4, 1};
    ReplyDecoder::decode(version, 4, false, 8, &v);
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 4);
    EXPECT_EQ(v.patch, 1);
    // A version reply cut short reads zeros, not what lies behind the buffer.
    ReplyDecoder::decode(version, 2, false, 8, &v);
    EXPECT_EQ(v.kind, ReplyDecoder::Kind::Version);
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 0);
}

TEST(ReplyDecoder, UnpacksMostSignificantByteFirstWithinWhatWasReceived)
{
    ReplyDecoder::Reply r;
    // New generation: 0x12 0x34 sit at bytes 4 and 5, so data starts at byte 4. Byte 1 is 0, so
    // bit 6 there does not make this outputs-only.
    const std::uint8_t reply16[] = {0x10, 0x00, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ReplyDecoder::decode(reply16, 16, true, 16, &r);
    ASSERT_EQ(r.kind, ReplyDecoder::Kind::SpiReply);
    // The decoded length equals the requested code of 16.
    EXPECT_EQ(r.length, 16);
    const auto expected = bitsOf(0x1234, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r.bits[std::size_t(i)], expected[std::size_t(i)]) << i;
    // Every bit past the word length must be cleared.
    for (int i = 16; i < ReplyDecoder::kBitArraySize; ++i)
        ASSERT_EQ(r.bits[std::size_t(i)], 0) << i;
    EXPECT_EQ(ReplyDecoder::hexText(QStringLiteral("Word Rcvd: 0x"), r.bits.data(), r.length),
              QStringLiteral("Word Rcvd: 0x1234"));

    // Old generation: data from byte 3. A 12-bit word unpacks one whole byte into bits 11..4.
    const std::uint8_t reply8[] = {0x0C, 0, 0, 0xAB, 0xCD, 0, 0, 0};
    // A 12-bit word takes the whole byte 0xAB into bits 11..4 and none of 0xCD. Bits 3..0 stay 0,
    // so the hex reads AB00.
    ReplyDecoder::decode(reply8, 8, false, 12, &r);
    EXPECT_EQ(ReplyDecoder::hexText({}, r.bits.data(), 12), QStringLiteral("AB00"));

    // Codes above 144 are clamped; bytes beyond the buffer count as zero, even when the
    // memory behind it holds something.
    std::vector<std::uint8_t> big(64, 0xFF);
    big[0] = 0x10;
    big[1] = 0;
    // Only 16 of the 64 bytes of 0xFF are passed, and the code of 200 is clamped to 144.
    ReplyDecoder::decode(big.data(), 16, true, 200, &r);
    EXPECT_EQ(r.length, 144);
    // 12 data bytes received = the top 96 of 144 bits; the low 48 stay 0.
    int ones = 0;
    for (int i = 0; i < 144; ++i)
        ones += r.bits[std::size_t(i)];
    EXPECT_EQ(ones, 96);
    EXPECT_EQ(r.bits[143], 1);
    EXPECT_EQ(r.bits[47], 0);
}

// ---- Device change filter ----------------------------------------------------------------

TEST(DeviceChangeFilter, Table)
{
    using E = DeviceChangeFilter::Event;
    using A = DeviceChangeFilter::Action;
    // The stored form of the connected device has no prefix and no interface GUID.
    const QString stored = QStringLiteral("USB#VID_5E9B&PID_0017#1&4.2&0");
    const QString ours = QStringLiteral("\\\\?\\USB#VID_5E9B&PID_0017#1&4.2&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}");
    // Differs from ours only in the instance part, 4.3 instead of 4.2.
    const QString other = QStringLiteral("\\\\?\\USB#VID_5E9B&PID_0017#1&4.3&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}");
    struct Row
    {
        E event;
        QString name;
        QString stored;
        A action;
    };
    // Arrivals match the vendor and product id without regard to case. Removals must match the
    // stored device. Events that are neither arrival nor removal are always ignored.
    const std::vector<Row> rows = {
        {E::Other, ours, QString(), A::Ignore},
        {E::Arrival, ours.toLower(), QString(), A::Connect},
        {E::Arrival, QStringLiteral("usb#vid_5e9b&pid_ffff#1&4.2&0"), QString(), A::Connect},
        {E::Arrival, QStringLiteral("USB#VID_5E9B&PID_0018#1&4.2&0"), QString(), A::Ignore},
        {E::Arrival, QStringLiteral("USB#VID_1234&PID_0017#1&4.2&0"), QString(), A::Ignore},
        {E::Arrival, other, stored, A::Ignore},
        {E::RemoveComplete, ours, stored, A::Disconnect},
        {E::RemoveComplete, ours.toLower(), stored, A::Disconnect},
        {E::RemoveComplete, other, stored, A::Ignore},
        // With nothing connected a removal concerns none of ours.
        {E::RemoveComplete, ours, QString(), A::Ignore},
        // Names with backslashes match the stored form.
        {E::RemoveComplete, QStringLiteral("USB\\VID_5E9B&PID_0017\\1&4.2&0"), stored, A::Disconnect},
    };
    for (const Row& r : rows)
        EXPECT_EQ(int(DeviceChangeFilter::decide(r.event, r.name, r.stored)), int(r.action)) << r.name.toStdString();
}

// ---- S-records --------------------------------------------------------------------------

namespace {
// Builds an S1 record. The count covers 2 address bytes, the data and 1 checksum byte. The
// checksum is the ones' complement of the low byte of the sum of count, address bytes and data.
// For 0x7040 with 1, 2, 3, 4: 7 + 0x70 + 0x40 + 10 = 0xC1, and ~0xC1 & 0xFF = 0x3E.
QString s1(std::uint16_t address, const std::vector<std::uint8_t>& data)
{
    const int count = int(data.size()) + 3;
    unsigned sum = unsigned(count) + (address >> 8) + (address & 0xFF);
    QString line = QStringLiteral("S1%1%2").arg(count, 2, 16, QLatin1Char('0')).arg(address, 4, 16, QLatin1Char('0'));
    for (std::uint8_t b : data) {
        line += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
        sum += b;
    }
    line += QStringLiteral("%1").arg((~sum) & 0xFF, 2, 16, QLatin1Char('0'));
    // QString::arg writes lower-case hex digits, so the record is upper-cased here. The test that
    // needs lower case lowers it again.
    return line.toUpper();
}

QString writeFile(const QString& name, const QStringList& lines)
{
    // Any earlier file of the same name is overwritten, which lets the bad-file loop reuse one
    // path.
    const QString path = TestEnvironment::dataHome() + QLatin1Char('/') + name;
    QFile f(path);
    // On failure the path is still returned; the EXPECT only records the failure.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines)
        f.write((l + QStringLiteral("\r\n")).toLatin1());
    return path;
}
} // namespace

TEST(SRecordReader, HexToInt)
{
    bool ok = false;
    // An empty string gives 0 with ok set. A non-hex digit gives 0 with ok cleared.
    EXPECT_EQ(SRecordReader::HexToInt(u"7040", &ok), 0x7040u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(SRecordReader::HexToInt(u"aBcD", &ok), 0xABCDu);
    EXPECT_EQ(SRecordReader::HexToInt(u"", &ok), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(SRecordReader::HexToInt(u"12G4", &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST(SRecordReader, LoadsS1RecordsAndMarksTheirBlocks)
{
    TestEnvironment::reset();
    // An S0 header and an S9 terminator frame the two S1 data records.
    const QString path = writeFile(QStringLiteral("fw.s19"), {QStringLiteral("S00600004844521B"), s1(0x7040, {1, 2, 3, 4}),
                                                            s1(0x70FE, {0xAA, 0xBB, 0xCC}).toLower(),
                                                            QStringLiteral("S9030000FC")});
    // The map has one byte per 64-byte block of the image.
    std::vector<std::uint8_t> image(SRecordReader::kImageSize, 0), map(SRecordReader::kBlockCount, 0);
    QStringList messages;
    ASSERT_EQ(SRecordReader::ReadSRecordFile(image, map, path, &messages), 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(image[0x7040], 1);
    EXPECT_EQ(image[0x7043], 4);
    // 0x7044 was never written yet reads 0xFF although the caller zeroed it.
    EXPECT_EQ(image[0x7044], 0xFF);
    EXPECT_EQ(image[0x7100], 0xCC); // lower-case digits read as upper case
    int marked = 0;
    for (std::uint8_t m : map)
        marked += m ? 1 : 0;
    EXPECT_EQ(marked, 3); // 0x1C1, 0x1C3 and 0x1C4 (0x70FE..0x7100 crosses a block)
    EXPECT_EQ(map[0x7040 / 64], 0xFF);
    EXPECT_EQ(map[0x70FE / 64], 0xFF);
    EXPECT_EQ(map[0x7100 / 64], 0xFF);
}

TEST(SRecordReader, BadFilesAreRejectedWholeWithAClearMessage)
{
    TestEnvironment::reset();
    struct Row
    {
        QString line;
        QString message;
    };
    // Count 09 promises more bytes than the line holds, and count 02 too few. 0xFFFE plus 3 bytes
    // runs to 0x10000. 48 data bytes make a line of 2 + 2 + 4 + 96 + 2 = 106 characters.
    const std::vector<Row> rows = {
        {QStringLiteral("S1077040010G030470"), QStringLiteral("Invalid Hex Number!")},
        {QStringLiteral("S1077X40010203040B"), QStringLiteral("Invalid Hex Number!")},
        {QStringLiteral("S10970400102030470"), QStringLiteral("Line 2 of the S-Record file has a wrong byte count.")},
        {QStringLiteral("S102704001"), QStringLiteral("Line 2 of the S-Record file has a wrong byte count.")},
        {s1(0xFFFE, {1, 2, 3}), QStringLiteral("Line 2 of the S-Record file holds data beyond address FFFF.")},
        {s1(0x7000, std::vector<std::uint8_t>(48, 0x11)),
         QStringLiteral("Line 2 of the S-Record file is longer than 99 characters.")},
    };
    for (const Row& r : rows) {
        const QString path = writeFile(QStringLiteral("bad.s19"), {s1(0x7000, {9, 9}), r.line, s1(0x7200, {7})});
        // Prefilled with 0x55 and 0x66 so any write by the reader shows up.
        std::vector<std::uint8_t> image(SRecordReader::kImageSize, 0x55), map(SRecordReader::kBlockCount, 0x66);
        QStringList messages;
        EXPECT_NE(SRecordReader::ReadSRecordFile(image, map, path, &messages), 0) << r.line.toStdString();
        EXPECT_EQ(messages, QStringList{r.message}) << r.line.toStdString();
        // Nothing of the good first line reached the caller's image.
        EXPECT_EQ(image[0x7000], 0x55);
        EXPECT_EQ(map[0x7000 / 64], 0x66);
    }
    std::vector<std::uint8_t> image(SRecordReader::kImageSize), map(SRecordReader::kBlockCount);
    QStringList messages;
    // This file is never written, so opening it fails.
    const QString missing = TestEnvironment::dataHome() + QStringLiteral("/none.s19");
    EXPECT_NE(SRecordReader::ReadSRecordFile(image, map, missing, &messages), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Can not open file ") + missing});
}

// ---- Expanded devices file ----------------------------------------------------------------

TEST(ExpandedDevicesFile, RoundTripAndTolerantRead)
{
    TestEnvironment::reset();
    // The path comes from the data home, so the reset above also points it at the test directory.
    const QString path = ExpandedDevicesFile::path();
    EXPECT_EQ(path, TestEnvironment::dataHome() + QStringLiteral("/Tambor/ExpandedDevices.txt"));
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(ExpandedDevicesFile::read(path).isEmpty());
    ASSERT_TRUE(ExpandedDevicesFile::write(path, {QStringLiteral("Brenlow"), QStringLiteral("Pallix")}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Writing ends every line with LF alone.
    EXPECT_EQ(f.readAll(), QByteArray("Brenlow\nPallix\n"));
    f.close();
    // CRLF line ends are read back without the CR.
    TextFile::writeText(path, QStringLiteral("Caddox\r\nGeneric\r\n"));
    EXPECT_EQ(ExpandedDevicesFile::read(path), (QStringList{QStringLiteral("Caddox"), QStringLiteral("Generic")}));
    // Writing to an empty path reports failure.
    EXPECT_FALSE(ExpandedDevicesFile::write(QString(), {QStringLiteral("X")}));
}
