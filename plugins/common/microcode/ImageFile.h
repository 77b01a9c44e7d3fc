#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace microcode {

// A code RAM, data RAM or register image: one 16-bit word per line written as sixteen binary
// digits, most significant first ("0000110000001010" = 0x0C0A). The image ends at the first
// line of fifteen characters or fewer, or at the end of the file. A longer line must start
// with sixteen digits 0 or 1, followed by nothing or by white space (what comes after that is
// a remark); anything else is refused with its line number, so that a damaged file is never
// downloaded as zeros or as truncated words.
class ImageFile
{
public:
    enum class Status { Ok, Unopenable, Invalid };
    struct Result
    {
        Status status = Status::Ok;
        int line = 0; // Invalid: the line refused, counted from 1
    };

    // Appends the words of the file at `path` to `words`, at most `limit` of them: reading
    // stops there, so a caller that allows n words passes n + 1 to learn that a file is too
    // large without reading all of it. On failure `words` is left as it was.
    static Result Read(const QString& path, std::size_t limit, std::vector<std::uint16_t>* words);

    // The word of one taken line; nothing when the line is not a word.
    static std::optional<std::uint16_t> ParseWord(QStringView line);
    // True when the line ends the image.
    static bool EndsImage(QStringView line) { return line.size() <= 15; }

    // True when a file-name field names no file: left empty, or holding only a folder (an
    // empty line of a download list comes back as the list's folder).
    static bool NamesNoFile(const QString& path);

    // Status lines of the download. `file` counts the item's files from 1 (`files` of them).
    static QString NoFileText(const QString& item, int file, int files);
    static QString UnableToOpenText(const QString& path);
    static QString InvalidDataText(const QString& path, int line);
};

} // namespace microcode
