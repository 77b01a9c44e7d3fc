/*
 * Parses S1 lines into a fresh 64 KiB image and block map, and moves them into the caller's
 * vectors only after every line passed. Each line is trimmed and upper-cased, then checked for
 * length, byte count, hex digits and address range before its bytes are stored. It returns 1 when
 * the file would not open, 2 for a bad line and 0 on success.
 */
#include "SRecordReader.h"

#include "TextLineReader.h"

#include <QStringList>

namespace {
int hexDigit(QChar c)
{
    // Gives -1 for any non-hex character, which HexToInt turns into a failure.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString lineProblem(int lineNumber, const QString& what)
{
    return QStringLiteral("Line %1 of the S-Record file %2.").arg(lineNumber).arg(what);
}
} // namespace

std::uint32_t SRecordReader::HexToInt(QStringView text, bool* ok)
{
    std::uint32_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            if (ok)
                *ok = false;
            return 0;
        }
        value = value * 16 + std::uint32_t(digit);
    }
    if (ok)
        *ok = true;
    return value;
}

int SRecordReader::ReadSRecordFile(std::vector<std::uint8_t>& image, std::vector<std::uint8_t>& blockMap,
                                   const QString& path, QStringList* messages)
{
    TextLineReader reader(path);
    if (!reader.Open()) {
        if (messages)
            *messages << QStringLiteral("Can not open file ") + path;
        return 1;
    }
    // Parse into a copy: a bad line must leave nothing half loaded.
    std::vector<std::uint8_t> newImage(kImageSize, 0xFF);
    std::vector<std::uint8_t> newMap(kBlockCount, 0);
    auto fail = [&](const QStringList& texts) {
        if (messages)
            *messages << texts;
        return 2;
    };

    QString text;
    while (reader.Next(&text)) {
        const int lineNumber = reader.LineNumber();
        const QString line = text.trimmed().toUpper();
        if (line.size() > kMaxLineLength)
            return fail({lineProblem(lineNumber, QStringLiteral("is longer than 99 characters"))});
        // Lines of other record types, blank lines and single characters are skipped without
        // error.
        if (line.size() < 2 || line.at(1) != QLatin1Char('1'))
            continue; // only S1 records carry data for this image

        bool ok = true;
        // A line shorter than 4 gives count 0, which the byte-count check below rejects.
        const std::uint32_t count = line.size() >= 4 ? HexToInt(QStringView(line).mid(2, 2), &ok) : 0;
        if (!ok)
            return fail({QStringLiteral("Invalid Hex Number!")});
        // Count = two address bytes + data + checksum; the line holds "S1", the count and
        // 2 * count digits.
        if (count < 3 || line.size() != 4 + 2 * int(count))
            return fail({lineProblem(lineNumber, QStringLiteral("has a wrong byte count"))});
        // Example: a line starting "S113" has count 0x13 = 19, so it must be 4 + 38 = 42
        // characters long and holds 16 data bytes.
        const std::uint32_t address = HexToInt(QStringView(line).mid(4, 4), &ok);
        if (!ok)
            return fail({QStringLiteral("Invalid Hex Number!")});
        const std::uint32_t dataCount = count - 3;
        // Address FFF0 with 16 bytes sums to 0x10000 and is still accepted; one more byte is
        // rejected.
        if (address + dataCount > std::uint32_t(kImageSize))
            return fail({lineProblem(lineNumber, QStringLiteral("holds data beyond address FFFF"))});
        HexToInt(QStringView(line).mid(4 + 2 * int(count) - 2, 2), &ok); // checksum: digits only
        if (!ok)
            return fail({QStringLiteral("Invalid Hex Number!")});
        for (std::uint32_t i = 0; i < dataCount; ++i) {
            const std::uint32_t byte = HexToInt(QStringView(line).mid(8 + 2 * int(i), 2), &ok);
            if (!ok)
                return fail({QStringLiteral("Invalid Hex Number!")});
            const std::uint32_t at = address + i;
            newImage[at] = std::uint8_t(byte);
            // Example: address 0x0041 is 65, which lies in block 1 (65 / 64).
            newMap[at / kBlockSize] = 0xFF;
        }
    }
    // This is reached only when every line passed, so the caller's vectors change all at once.
    image = std::move(newImage);
    blockMap = std::move(newMap);
    return 0;
}
