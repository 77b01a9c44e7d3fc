/*
 * Reads the binary-digit image files of the download and builds the status lines that report their
 * failures. Read pulls lines through TextLineReader, stops at the first short line or at `limit`
 * words, and parses each other line with ParseWord. Words reach the caller's vector only after the
 * whole read has succeeded.
 */
#include "ImageFile.h"

#include "TextLineReader.h"

namespace microcode {

std::optional<std::uint16_t> ImageFile::ParseWord(QStringView line)
{
    // Read never passes a short line here, because EndsImage stops it first; the check keeps
    // direct callers in range.
    if (line.size() < 16)
        return std::nullopt;
    std::uint16_t value = 0;
    for (int i = 0; i < 16; ++i) {
        const QChar c = line[i];
        if (c != u'0' && c != u'1')
            return std::nullopt;
        // Shifts in one digit per step, most significant first: "0000000000000101" yields 5.
        value = std::uint16_t(value << 1 | (c == u'1' ? 1 : 0));
    }
    // A seventeenth digit would make the word ambiguous.
    if (line.size() > 16 && !line[16].isSpace())
        return std::nullopt;
    return value;
}

ImageFile::Result ImageFile::Read(const QString& path, std::size_t limit, std::vector<std::uint16_t>* words)
{
    TextLineReader reader(path);
    if (!reader.Open())
        return {Status::Unopenable, 0};
    // Collected separately so that an Invalid line leaves `words` untouched.
    std::vector<std::uint16_t> taken;
    QString line;
    // The limit is tested before reading, so with `limit` words taken, the line after them is
    // never read.
    while (taken.size() < limit && reader.Next(&line)) {
        if (EndsImage(line))
            break;
        const std::optional<std::uint16_t> word = ParseWord(line);
        if (!word)
            return {Status::Invalid, reader.LineNumber()};
        taken.push_back(*word);
    }
    words->insert(words->end(), taken.begin(), taken.end());
    return {};
}

bool ImageFile::NamesNoFile(const QString& path)
{
    const QString name = path.trimmed();
    // A trailing slash or backslash marks a folder. An empty download-list line resolves to the
    // list's folder prefix, so it is caught here.
    return name.isEmpty() || name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

QString ImageFile::NoFileText(const QString& item, int file, int files)
{
    if (files > 1)
        return QStringLiteral("No file was given for %1 (file %2 of %3).").arg(item).arg(file).arg(files);
    return QStringLiteral("No file was given for %1.").arg(item);
}

QString ImageFile::UnableToOpenText(const QString& path)
{
    return QStringLiteral("Unable to open file: %1").arg(path);
}

QString ImageFile::InvalidDataText(const QString& path, int line)
{
    return QStringLiteral("Invalid data in file: %1 (line %2)").arg(path).arg(line);
}

} // namespace microcode
