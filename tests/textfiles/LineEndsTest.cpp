// Files come from editors that end lines with CR LF, LF or a bare CR, and from conversions that
// turned CR LF into CR CR LF or LF into LF CR: every reader of a text file must read each of
// them as the same lines.

#include "DownloadListFile.h"
#include "ExpandedDevicesFile.h"
#include "ImageFile.h"
#include "SRecordReader.h"
#include "SequenceFile.h"
#include "SpiConfigFile.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every case writes to the same file name with truncation, so each case overwrites the one before.
// A failed open only marks the test failed; the path is still returned, and the reader then meets
// a missing or empty file.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("input.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as an empty array, which the configuration reader then judges
// like any other input instead of the test stopping.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an S1 record in capitals. The count is the number of data bytes plus three (two address
// bytes and the checksum). The checksum is the low byte of the complement of count, address bytes
// and data summed. For address 0x7040 and the one byte 0x33: count 4, sum 4 + 0x70 + 0x40 + 0x33 =
// 0xE7, checksum 0x18, giving S10470403318.
QString sRecord(std::uint16_t address, const QByteArray& data)
{
    const int count = int(data.size()) + 3;
    unsigned sum = unsigned(count) + (address >> 8) + (address & 0xFF);
    QString line = QStringLiteral("S1%1%2").arg(count, 2, 16, QLatin1Char('0')).arg(address, 4, 16, QLatin1Char('0'));
    for (char c : data) {
        sum += std::uint8_t(c);
        line += QStringLiteral("%1").arg(std::uint8_t(c), 2, 16, QLatin1Char('0'));
    }
    return (line + QStringLiteral("%1").arg(~sum & 0xFF, 2, 16, QLatin1Char('0'))).toUpper();
}

// A reader: the lines of a file it is given, and what it makes of them as text to compare.
struct Reader
{
    const char* name;
    QStringList lines;
    std::function<QStringList(const QString& path)> read;
    // What read must return for every line-end style, both with and without a final line end.
    QStringList expected;
};

// One row per file reader. Each lambda turns what its reader made into strings, so a wrong field,
// a lost or extra line, or a reader error shows up as a list mismatch.
std::vector<Reader> readers()
{
    const QString header = QStringLiteral("\"Tambor Configuration File (Version 6.x.x)\",\"Verification Line\"");
    const BitVector ones(16, 1);
    std::vector<Reader> rows;
    rows.push_back({"document",
                    {header, QStringLiteral("\"[PartName]\",\"Chip A\""), QStringLiteral("\"[SPIWordLength]\",\"16\""),
                     QStringLiteral("\"[QuickCommand]\",") + SpiConfigFile::encodeQuickCommand(QStringLiteral("On"), ones, 16),
                     QStringLiteral("\"[QuickCommand]\",") + SpiConfigFile::encodeQuickCommand(QStringLiteral("Off"), BitVector(16, 0), 16)},
                    [](const QString& path) {
                        const SpiConfigFile::ReadResult r = SpiConfigFile::read(readBytes(path), SpiSettings{});
                        QStringList got = {QString::number(int(r.error)), r.content.partName, QString::number(r.wordLength)};
                        // The expected names run Off, On although the file gives On first: the
                        // list follows the container's order, not the file's.
                        for (const auto& [name, bits] : r.content.quickCommands)
                            got << name;
                        return got;
                    },
                    {"0", "Chip A", "16", "Off", "On"}});
    rows.push_back({"sequence file",
                    {"Reg 1,0x12", "", "Reg 2,0x34"},
                    [](const QString& path) {
                        QStringList steps;
                        // The blank middle line is expected back as one empty step, so a CR CR LF
                        // or LF CR read as two line ends would add a step and fail.
                        EXPECT_TRUE(templatea::SequenceFile::Load(path, &steps));
                        return steps;
                    },
                    {"Reg 1,0x12", "", "Reg 2,0x34"}});
    rows.push_back({"download list",
                    {"C:\\img\\cram1.txt", "", "/img/dram.txt", "D:\\reg.txt"},
                    [](const QString& path) {
                        QStringList fields;
                        // Five fields are asked for from four lines, and Ok is still expected.
                        EXPECT_EQ(microcode::DownloadListFile::Load(path, 5, &fields), microcode::DownloadListFile::Status::Ok);
                        // The empty line and the missing fifth line are the list's own folder.
                        for (QString& field : fields)
                            if (field == microcode::DownloadListFile::FolderPrefix(path))
                                field = QStringLiteral("(folder)");
                        return fields;
                    },
                    {"C:\\img\\cram1.txt", "(folder)", "/img/dram.txt", "D:\\reg.txt", "(folder)"}});
    rows.push_back({"microcode image",
                    {"0000000000000001", "0000000000000010", "1000000000000000"},
                    [](const QString& path) {
                        std::vector<std::uint16_t> words;
                        const microcode::ImageFile::Result r = microcode::ImageFile::Read(path, 100, &words);
                        // The status comes first, then each word in hex: the lines read as binary
                        // give 1, 2 and 8000.
                        QStringList got = {QString::number(int(r.status))};
                        for (std::uint16_t w : words)
                            got << QString::number(w, 16);
                        return got;
                    },
                    {"0", "1", "2", "8000"}});
    rows.push_back({"S-record image",
                    {QStringLiteral("S00600004844521B"), sRecord(0x7000, "\x11\x22"), sRecord(0x7040, "\x33"),
                     QStringLiteral("S9030000FC")},
                    [](const QString& path) {
                        // The buffers have the sizes the reader works on. After the load, the map
                        // entry for 0x7040's block is expected to read ff. Any message the reader
                        // adds lengthens the list and fails the comparison.
                        std::vector<std::uint8_t> image(SRecordReader::kImageSize), map(SRecordReader::kBlockCount);
                        QStringList messages;
                        const int result = SRecordReader::ReadSRecordFile(image, map, path, &messages);
                        return QStringList{QString::number(result), QString::number(image[0x7000], 16),
                                           QString::number(image[0x7001], 16), QString::number(image[0x7040], 16),
                                           QString::number(map[0x7040 / SRecordReader::kBlockSize], 16)} +
                               messages;
                    },
                    {"0", "11", "22", "33", "ff"}});
    // The reader's own function is used as it is: its lines must come back unchanged.
    rows.push_back({"expanded devices", {"Caddox", "Generic", "Jorvane"}, &ExpandedDevicesFile::read,
                    {"Caddox", "Generic", "Jorvane"}});
    return rows;
}

} // namespace

TEST(LineEnds, EveryReaderTakesEachLineEndStyle)
{
    const struct
    {
        const char* name;
        QByteArray end;
    } styles[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"CR CR LF", "\r\r\n"}, {"LF CR", "\n\r"}};
    QTemporaryDir dir;
    for (const Reader& reader : readers()) {
        for (const auto& style : styles) {
            for (bool finalEnd : {true, false}) {
                // A failure names one of the ten files per reader: the reader, the style, and
                // whether the last line is ended.
                SCOPED_TRACE(std::string(reader.name) + ", " + style.name + (finalEnd ? "" : ", no final line end"));
                // The line ends are plain ASCII, so joining as Latin-1 text and encoding as UTF-8
                // puts exactly their bytes between the lines.
                QByteArray bytes = reader.lines.join(QString::fromLatin1(style.end)).toUtf8();
                if (finalEnd)
                    bytes += style.end;
                EXPECT_EQ(reader.read(writeFile(dir, bytes)), reader.expected);
            }
        }
    }
}
