/*
 * Pins the .spi text format by writing documents with SpiConfigFile::write and reading byte arrays
 * with read(), comparing against lines built here in the file's order. Each line is a quoted
 * bracketed key, a comma and a value, ended by CRLF, after a header line that must come first.
 * Cases cover the exact default output, quick commands and numbered batches, round trips of every
 * settings field, each key's read rules, refused headers and word lengths, malformed lines, text
 * encoding, and the order of name-keyed maps.
 */
#include "SpiConfigFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Encodes each line as UTF-8 and ends it with CRLF, the form write() is expected to produce.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The fixed part of a default document, in the file's order.
QStringList defaultLines()
{
    // Header, then 22 fixed keys; SPIType 1 stands for settings type 0, the file counting types
    // from 1.
    QStringList lines = {
        R"~("Tambor Configuration File (Version 6.x.x)","Verification Line")~",
        R"("[PartName]","Generic")",
        R"("[EnableElvast]",0)",
        R"("[EnableFennow]",0)",
        R"("[EnableGarrant]",0)",
        R"("[EnableDorrin]",0)",
        R"("[EnableHexlow]",0)",
        R"("[SPIType]",1)",
        R"("[SPIBaudRate]",0)",
        R"("[SPIWordLength]","8")",
        R"("[HardCode3BC]",0)",
        R"("[HardCode378]",0)",
        R"("[HardCode278]",0)",
        R"("[SerialMode]",1)",
        R"("[CSpin]","2")",
        R"("[DIpin]","3")",
        R"("[DOpin]","12")",
        R"("[CLKpin]","4")",
        R"("[BinaryMode]",#FALSE#)",
        R"("[CSpositive]",#FALSE#)",
        R"("[DIpositive]",#TRUE#)",
        R"("[DOpositive]",#TRUE#)",
        R"("[MSBFirst]",#TRUE#)",
    };
    const char* stems[] = {"Data0", "Data1", "Data2", "Data3", "Data4",
                           "Control0", "Control1", "Control2", "Control3"};
    const char* names[] = {"Data 0", "Data 1", "Data 2", "Data 3", "Data 4",
                           "Control 0", "Control 1", "Control 2", "Control 3"};
    // Each of the nine pins writes enable, name and assignment, 27 lines; with the header, the 22
    // fixed keys and the six log keys that makes 56, as the first test asserts.
    for (int i = 0; i < 9; ++i) {
        lines << QStringLiteral("\"[%1Enable]\",0").arg(QLatin1String(stems[i]));
        lines << QStringLiteral("\"[%1Name]\",\"%2\"").arg(QLatin1String(stems[i]), QLatin1String(names[i]));
        lines << QStringLiteral("\"[%1Assignment]\",\"\"").arg(QLatin1String(stems[i]));
    }
    lines << R"("[EnableLog]",1)" << R"("[LogOff]",#FALSE#)" << R"("[LogForever]",#FALSE#)"
          << R"("[LogFixedNumber]",#TRUE#)" << R"("[MessageLimit]","5")"
          << R"("[ApplyNow]","This applies the Config Form changes above")";
    return lines;
}

SpiSettings defaultSettings()
{
    return SpiSettings{}; // type 0, clock 0, CS low when asserted, DI/DO positive, MSB first
}

} // namespace

// An empty document with default settings, length 8 and nothing to send must match the default
// lines exactly, with nothing after the log keys.
TEST(SpiConfigFile, WritesTheDefaultDocumentByteForByte)
{
    const QByteArray bytes = SpiConfigFile::write(SpiDocumentContent(), defaultSettings(), 8, {});
    EXPECT_EQ(bytes, crlf(defaultLines()));
    EXPECT_EQ(defaultLines().size(), 56); // header + 55 keys
}

// Quick commands, then batches, then the list to send follow the fixed keys. Batches are numbered
// in name order, Empty 1 and MyBatch 2; each writes its name line and then one line per item under
// the same number, and an empty batch writes only its name.
TEST(SpiConfigFile, WritesQuickCommandsBatchesAndListToSendByteForByte)
{
    SpiDocumentContent c;
    c.quickCommands[QStringLiteral("Reset")] = {1, 0, 1, 0, 0, 1, 0, 1}; // 0xA5, element i = bit i
    c.batches[QStringLiteral("MyBatch")] = {QStringLiteral("Reset"), QStringLiteral("* Set HI: 3  (Data 3)"),
                                            QStringLiteral("* Wait 5 s")};
    c.batches[QStringLiteral("Empty")] = {};
    const QByteArray bytes = SpiConfigFile::write(c, defaultSettings(), 8, {QStringLiteral("* Pause")});

    QStringList expected = defaultLines();
    expected << R"("[QuickCommand]","1 0 1 0 0 1 0 1 Reset")"
             << R"("[BatchItem]","1 Empty")"
             << R"("[BatchItem]","2 MyBatch")"
             << R"("[BatchItem]","2 Reset")"
             << R"~("[BatchItem]","2 * Set HI: 3  (Data 3)")~"
             << R"("[BatchItem]","2 * Wait 5 s")"
             << R"("[CommandToSend]","* Pause")";
    EXPECT_EQ(bytes, crlf(expected));
}

// Digits run from the highest index down to index 0, then the name: {1, 1} at length 8 ends in its
// two ones.
TEST(SpiConfigFile, QuickCommandBitsFollowTheWordLength)
{
    // Missing bits are written as 0; bits at or above the length are not written.
    EXPECT_EQ(SpiConfigFile::encodeQuickCommand("A", {1, 1}, 8), "0 0 0 0 0 0 1 1 A");
    // Index 0 becomes the last digit, so the set bit 0 ends the line while bit 15, past the
    // length, is not written.
    BitVector wide(16, 0);
    wide[15] = 1;
    wide[0] = 1;
    EXPECT_EQ(SpiConfigFile::encodeQuickCommand("B", wide, 8), "0 0 0 0 0 0 0 1 B");
}

// Three sweeps: each clock code, each type 0 to 6 at 40 bits, and all 16 combinations of the four
// one-bit fields at 24 bits. The shared content carries commas, quotes, a non-ASCII letter, empty
// and space-led names and odd device-enable strings.
TEST(SpiConfigFile, RoundTripsEveryField)
{
    struct Case
    {
        SpiSettings settings;
        int wordLength;
    };
    std::vector<Case> cases;
    for (std::uint32_t clock = 0; clock < 7; ++clock)
        cases.push_back({SpiSettings{clock % 7, clock, 1, 0, 0, 16, 0}, 16});
    for (std::uint32_t type = 0; type < 7; ++type)
        cases.push_back({SpiSettings{type, 0, 1, 0, 0, 40, 0}, 40});
    for (std::uint32_t bits = 0; bits < 16; ++bits)
        cases.push_back({SpiSettings{2, 3, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, 24,
                                     std::uint8_t((bits >> 3) & 1)}, 24});

    SpiDocumentContent c;
    c.partName = QStringLiteral("Part, \"quoted\" ä");
    c.binaryFlag = 1;
    c.deviceEnables = {"1", "0", "x", "", "17"};
    for (int i = 0; i < 9; ++i)
        c.pins[i] = {QString::number(i % 2), QStringLiteral("Pin %1, \"n\"").arg(i), QStringLiteral("as %1").arg(i)};
    c.quickCommands[QStringLiteral("Write, enable")] = BitVector(40, 1);
    c.quickCommands[QStringLiteral("\"quoted\"")] = BitVector(40, 0);
    c.quickCommands[QStringLiteral("")] = BitVector(40, 1);
    c.quickCommands[QStringLiteral("  leading")] = BitVector(40, 0);
    c.batches[QStringLiteral("B, one")] = {QStringLiteral("line \"1\""), QStringLiteral("line, 2")};
    c.listToSend = {QStringLiteral("* Pause"), QStringLiteral("Write, enable")};

    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.settings.spiType << " clock " << k.settings.clockCode
                                        << " cs " << k.settings.csPolarity << " lsb " << int(k.settings.lsbFirst));
        SpiDocumentContent content = c;
        // Quick commands are cut or padded with 1s to the case's length, since read() builds each
        // vector at the file's length and would not compare equal otherwise.
        for (auto& entry : content.quickCommands)
            entry.second.resize(std::size_t(k.wordLength), 1);
        const QByteArray bytes = SpiConfigFile::write(content, k.settings, k.wordLength, content.listToSend);
        // read() takes these settings for anything the file leaves out; their word length, 8,
        // differs from every case's.
        const auto r = SpiConfigFile::read(bytes, SpiSettings{5, 5, 0, 1, 1, 8, 1});
        ASSERT_EQ(r.error, SpiConfigFile::Error::None);
        EXPECT_EQ(r.settings, k.settings);
        EXPECT_EQ(r.wordLength, k.wordLength);
        EXPECT_EQ(r.invalidQuickCommands, 0);
        EXPECT_EQ(r.content, content);
        // And the reread document writes the same bytes.
        EXPECT_EQ(SpiConfigFile::write(r.content, r.settings, r.wordLength, r.content.listToSend), bytes);
    }
}

// Zero-padded names sort 00 to 11, so Batch 09 is the tenth batch and gets number 10, shared by
// its item line; two-digit numbers must read back to the same map.
TEST(SpiConfigFile, NumbersBatchesPastNineAndReadsThemBack)
{
    SpiDocumentContent c;
    for (int i = 0; i < 12; ++i)
        c.batches[QStringLiteral("Batch %1").arg(i, 2, 10, QLatin1Char('0'))] = {QStringLiteral("line of %1").arg(i)};
    const QByteArray bytes = SpiConfigFile::write(c, {}, 8, {});
    EXPECT_TRUE(bytes.contains("\"[BatchItem]\",\"10 Batch 09\"\r\n\"[BatchItem]\",\"10 line of 9\"\r\n"));
    EXPECT_TRUE(bytes.contains("\"[BatchItem]\",\"12 Batch 11\"\r\n"));
    EXPECT_EQ(SpiConfigFile::read(bytes, {}).content.batches, c.batches);
}

// Each row is the shortest header plus one key line, read over default settings. SPIType is one
// above the settings type, with 8, 0 and overflowing values giving 0 and leading spaces and
// trailing junk tolerated (4x reads as 3); unknown baud values give clock 0; flags count as true
// only for the exact #TRUE#; the SI/SO spellings set the DI/DO fields; HardCode and unknown keys
// change nothing.
TEST(SpiConfigFile, ReadsEveryKeyByItsRules)
{
    struct Row
    {
        const char* line;
        std::function<bool(const SpiConfigFile::ReadResult&)> check;
    };
    const std::vector<Row> rows = {
        {R"("[SPIType]",1)", [](auto& r) { return r.settings.spiType == 0; }},
        {R"("[SPIType]",7)", [](auto& r) { return r.settings.spiType == 6; }},
        {R"("[SPIType]",8)", [](auto& r) { return r.settings.spiType == 0; }}, // never the update-mode type
        {R"("[SPIType]",0)", [](auto& r) { return r.settings.spiType == 0; }},
        {R"("[SPIType]",  4x)", [](auto& r) { return r.settings.spiType == 3; }},
        {R"("[SPIType]",99999999999999999999)", [](auto& r) { return r.settings.spiType == 0; }},
        {R"("[SPIBaudRate]",64)", [](auto& r) { return r.settings.clockCode == 1; }},
        {R"("[SPIBaudRate]",2)", [](auto& r) { return r.settings.clockCode == 6; }},
        {R"("[SPIBaudRate]",12)", [](auto& r) { return r.settings.clockCode == 4; }},
        {R"("[SPIBaudRate]",3)", [](auto& r) { return r.settings.clockCode == 0; }},
        {R"("[SPIWordLength]","32")", [](auto& r) { return r.wordLength == 32 && r.settings.wordLength == 32; }},
        {R"("[BinaryMode]",#TRUE#)", [](auto& r) { return r.content.binaryFlag == 1; }},
        {R"("[BinaryMode]",#true#)", [](auto& r) { return r.content.binaryFlag == 0; }},
        {R"("[CSpositive]",#TRUE#)", [](auto& r) { return r.settings.csPolarity == 0; }},
        {R"("[CSpositive]",yes)", [](auto& r) { return r.settings.csPolarity == 1; }},
        {R"("[SIpositive]",#FALSE#)", [](auto& r) { return r.settings.diPolarity == 1; }},
        {R"("[SOpositive]",#FALSE#)", [](auto& r) { return r.settings.doPolarity == 1; }},
        {R"("[MSBFirst]",#FALSE#)", [](auto& r) { return r.settings.lsbFirst == 1; }},
        {R"("[EnableDorrin]",abc)", [](auto& r) { return r.content.deviceEnables[3] == "abc"; }},
        {R"("[Control3Name]","Strobe")", [](auto& r) { return r.content.pins[8].name == "Strobe"; }},
        {R"("[Data2Assignment]","A,B")", [](auto& r) { return r.content.pins[2].assignment == "A,B"; }},
        {R"("[Data4Enable]",1)", [](auto& r) { return r.content.pins[4].enable == "1"; }},
        {R"("[PartName]","a,,,b")", [](auto& r) { return r.content.partName == "a,b"; }}, // a comma run is one
        {R"("[PartName]",bare)", [](auto& r) { return r.content.partName == "bare"; }},
        {R"("[PartName]")", [](auto& r) { return r.content.partName.isEmpty(); }},
        {R"("[CommandToSend]","x")", [](auto& r) { return r.content.listToSend == QStringList{"x"}; }},
        {R"("[Unknown]","x")", [](auto& r) { return r.content == SpiDocumentContent() && r.settings == SpiSettings{}; }},
        {R"("[HardCode3BC]",5)", [](auto& r) { return r.content == SpiDocumentContent() && r.settings == SpiSettings{}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const QByteArray file = "\"Tambor Configuration File\"\r\n" + QByteArray(row.line) + "\r\n";
        const auto r = SpiConfigFile::read(file, SpiSettings{});
        ASSERT_EQ(r.error, SpiConfigFile::Error::None);
        EXPECT_TRUE(row.check(r));
    }
}

// Accepted: the bare quoted title and the titled forms for versions 3 and 6 with any second field,
// also after a UTF-8 byte-order mark or with LF endings. Unquoted, other versions, lower case,
// empty input, a blank first line and a lone quote give BadHeader.
TEST(SpiConfigFile, AcceptsTheThreeHeadersOnly)
{
    const std::vector<std::pair<QByteArray, bool>> rows = {
        {"\"Tambor Configuration File\"\r\n", true},
        {"\"Tambor Configuration File (Version 3.x.x)\",\"whatever\"\r\n", true},
        {"\"Tambor Configuration File (Version 6.x.x)\",\"Verification Line\"\r\n", true},
        {"\xEF\xBB\xBF\"Tambor Configuration File (Version 6.x.x)\",\"Verification Line\"\n", true},
        {"Tambor Configuration File,\"Verification Line\"\r\n", false}, // not quoted
        {"\"Tambor Configuration File (Version 5.x.x)\"\r\n", false},
        {"\"tambor configuration file\"\r\n", false},
        {"", false},
        {"\r\n\"Tambor Configuration File\"\r\n", false},
        {"\"", false},
    };
    for (const auto& [bytes, ok] : rows) {
        SCOPED_TRACE(bytes.toStdString());
        const auto r = SpiConfigFile::read(bytes, {});
        EXPECT_EQ(r.error, ok ? SpiConfigFile::Error::None : SpiConfigFile::Error::BadHeader);
    }
    EXPECT_EQ(SpiConfigFile::errorMessage(SpiConfigFile::Error::BadHeader), "Invalid SPI File Format.");
}

// A valid line comes before and after each bad length, and the error must still be returned, so
// one bad SPIWordLength fails the whole read. Refused: 144, 0, empty, 7, text and an overflowing
// number.
TEST(SpiConfigFile, RefusesWordLengthsTheFormatDoesNotHave)
{
    for (const char* value : {"\"144\"", "\"0\"", "\"\"", "\"7\"", "\"x\"", "\"99999999999999999999\""}) {
        SCOPED_TRACE(value);
        const QByteArray file = QByteArray("\"Tambor Configuration File\"\r\n\"[SPIType]\",3\r\n\"[SPIWordLength]\",") +
                                value + "\r\n\"[PartName]\",\"after\"\r\n";
        EXPECT_EQ(SpiConfigFile::read(file, {}).error, SpiConfigFile::Error::BadWordLength);
    }
    EXPECT_EQ(SpiConfigFile::errorMessage(SpiConfigFile::Error::BadWordLength),
              "Invalid SPI word length specifed in .spi file.\r\n"
              "The length should be specifed in the following format:\r\n"
              "\"[SPIWordLength]\",\"X\" where X can be 8, 16, 24, 32, or 40.");
    // The writer never produces such a file: an unusable length is written as 8.
    const QByteArray bytes = SpiConfigFile::write(SpiDocumentContent(), {}, 144, {});
    EXPECT_TRUE(bytes.contains("\"[SPIWordLength]\",\"8\"\r\n"));
    EXPECT_EQ(SpiConfigFile::read(bytes, {}).error, SpiConfigFile::Error::None);
}

// Bits are read at the length in force, 8 here. The 16-digit line takes only its first 8 digits as
// bits, leaving the other 8 in its name; a repeated name keeps the first; lines with fewer digits
// than the length count as invalid, two here; the last line gives the empty name, its double space
// counting as one separator.
TEST(SpiConfigFile, ReadsQuickCommandsWithTheFilesLength)
{
    const QByteArray file = "\"Tambor Configuration File\"\r\n"
                            "\"[QuickCommand]\",\"1 0 1 0 0 1 0 1 Before\"\r\n"  // read with 8 bits
                            "\"[SPIWordLength]\",\"8\"\r\n"
                            "\"[QuickCommand]\",\"1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 1 Sixteen\"\r\n"
                            "\"[QuickCommand]\",\"0 0 0 0 0 0 0 1 Before\"\r\n"    // duplicate: dropped
                            "\"[QuickCommand]\",\"1 1 1 short\"\r\n"              // too few bits
                            "\"[QuickCommand]\",\"1 0\"\r\n"                       // too few bits
                            "\"[QuickCommand]\",\"0  0 0 0 0 0 0 1\"\r\n";         // no name, space run
    const auto r = SpiConfigFile::read(file, {});
    ASSERT_EQ(r.error, SpiConfigFile::Error::None);
    EXPECT_EQ(r.invalidQuickCommands, 2);
    QuickCommandMap expected;
    expected["Before"] = {1, 0, 1, 0, 0, 1, 0, 1};
    expected["0 0 0 0 0 0 0 1 Sixteen"] = {0, 0, 0, 0, 1, 1, 1, 1};
    expected[""] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r.content.quickCommands, expected);
    EXPECT_EQ(SpiConfigFile::invalidQuickCommandsMessage(),
              "One or more invalid Quick Commands were found and could not be loaded.");
}

TEST(SpiConfigFile, QuickCommandsBeforeAnyLengthLineTakeTheLengthInForce)
{
    // No "[SPIWordLength]" before the command: the application's 16 bits apply, not 8.
    const QByteArray file = "\"Tambor Configuration File\"\r\n"
                            "\"[QuickCommand]\",\"1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 Early\"\r\n"
                            "\"[SPIWordLength]\",\"8\"\r\n"
                            "\"[QuickCommand]\",\"0 0 0 0 0 0 1 0 Late\"\r\n";
    // Only the word length is set; the other fields stay at their defaults.
    SpiSettings current;
    current.wordLength = 16;
    const auto r = SpiConfigFile::read(file, current);
    ASSERT_EQ(r.error, SpiConfigFile::Error::None);
    EXPECT_EQ(r.invalidQuickCommands, 0);
    QuickCommandMap expected;
    // The file's 16 digits reverse into the vector: its final 1 1 become elements 0 and 1, its
    // leading 1 element 15.
    expected["Early"] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    expected["Late"] = {0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r.content.quickCommands, expected);
}

// A number's first line names the batch and later lines with that number are its items. Number 0
// opens no batch, so its line is dropped; 11 naming First again appends to the batch opened by 1;
// 12345 works like a small number.
TEST(SpiConfigFile, ReadsBatchItemsByNumber)
{
    const QByteArray file = "\"Tambor Configuration File\"\r\n"
                            "\"[BatchItem]\",\"0 orphan\"\r\n"   // belongs to no batch
                            "\"[BatchItem]\",\"1 First\"\r\n"
                            "\"[BatchItem]\",\"1 a\"\r\n"
                            "\"[BatchItem]\",\"10 Tenth\"\r\n"
                            "\"[BatchItem]\",\"10 b\"\r\n"
                            "\"[BatchItem]\",\"11 First\"\r\n"   // same name again: extends the first
                            "\"[BatchItem]\",\"11 c\"\r\n"
                            "\"[BatchItem]\",\"12345 Big\"\r\n"
                            "\"[BatchItem]\",\"12345 d\"\r\n";
    const auto r = SpiConfigFile::read(file, {});
    BatchMap expected;
    expected["First"] = {"a", "c"};
    expected["Tenth"] = {"b"};
    expected["Big"] = {"d"};
    EXPECT_EQ(r.content.batches, expected);
}

// Garbage after a valid header must not fail the read. A key with no comma or a lone quote reads
// as an empty value; a bare number opens a batch with an empty name and a second one adds an empty
// item; empty or unterminated batch values are dropped; leading spaces, overflowing and negative
// numbers still group lines; LF alone splits lines.
TEST(SpiConfigFile, SurvivesMalformedLines)
{
    struct Row
    {
        QByteArray body;
        BatchMap batches;
        QStringList toSend;
    };
    const std::vector<Row> rows = {
        {"\r\n\r\n", {}, {}},
        {"\"\r\n\"[CommandToSend]\",\"\r\n", {}, {""}},   // lone quotes
        {",,,\r\n,\r\n", {}, {}},
        {"\"[CommandToSend]\"\r\n", {}, {""}},           // no comma: empty value
        {"\"[BatchItem]\",\"1\"\r\n\"[BatchItem]\",\"1\"\r\n", {{"", {""}}}, {}},
        {"\"[BatchItem]\",\"\"\r\n\"[BatchItem]\",\"7\r\n", {}, {}},
        {"\"[BatchItem]\",\"  3 Spaced\"\r\n\"[BatchItem]\",\"3 x\"\r\n", {{"Spaced", {"x"}}}, {}},
        {"\"[BatchItem]\",\"99999999999999999999999 Huge\"\r\n\"[BatchItem]\",\"99999999999999999999999 y\"\r\n",
         {{"Huge", {"y"}}}, {}},
        {"\"[BatchItem]\",\"-2 Neg\"\r\n\"[BatchItem]\",\"-2 z\"\r\n", {{"Neg", {"z"}}}, {}},
        {"\"[CommandToSend]\",\"lf only\"\n\"[CommandToSend]\",\"two\"\n", {}, {"lf only", "two"}},
        {"\"[QuickCommand]\",\"\r\n\"[QuickCommand]\",\r\n\"[SPIWordLength]\"\r\n", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body.toStdString());
        const auto r = SpiConfigFile::read("\"Tambor Configuration File\"\r\n" + row.body, {});
        // Only the last row has a length key; its missing value is refused like any bad length, so
        // its batches are not compared.
        if (row.body.contains("[SPIWordLength]")) {
            EXPECT_EQ(r.error, SpiConfigFile::Error::BadWordLength);
            continue;
        }
        ASSERT_EQ(r.error, SpiConfigFile::Error::None);
        EXPECT_EQ(r.content.batches, row.batches);
        EXPECT_EQ(r.content.listToSend, row.toSend);
    }
}

// The same letter as two UTF-8 bytes and as one Latin-1 byte must read alike, so bytes that are
// not valid UTF-8 are read as Latin-1.
TEST(SpiConfigFile, ReadsUtf8AndFallsBackToLatin1)
{
    const QByteArray utf8 = "\"Tambor Configuration File\"\r\n\"[PartName]\",\"M\xC3\xBCller\"\r\n";
    EXPECT_EQ(SpiConfigFile::read(utf8, {}).content.partName, QStringLiteral("Müller"));
    const QByteArray latin1 = "\"Tambor Configuration File\"\r\n\"[PartName]\",\"M\xFCller\"\r\n";
    EXPECT_EQ(SpiConfigFile::read(latin1, {}).content.partName, QStringLiteral("Müller"));
}

// Keys order by UTF-16 code unit rather than by locale: empty first, uppercase before lowercase, a
// prefix before its extensions, and the non-ASCII letter last.
TEST(SpiConfigFile, OrdersNamesByCodeUnits)
{
    QuickCommandMap m;
    for (const char* name : {"b", "B", "a", "ab", "", "\xC3\xA4"})
        m[QString::fromUtf8(name)] = {};
    QStringList order;
    for (const auto& e : m)
        order << e.first;
    EXPECT_EQ(order, (QStringList{"", "B", "a", "ab", "b", QStringLiteral("ä")}));
}
