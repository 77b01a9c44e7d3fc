// libFuzzer target: the microcode download list (load, save, load again).
#include "DownloadListFile.h"
#include "FuzzInput.h"

#include <algorithm>

using microcode::DownloadListFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kFields = 8;
    const QByteArray file = fuzz::placedInput(data, size);
    const QString path = fuzz::inputFile(file);
    // A control character other than tab, CR and LF makes the file no list: refused whole.
    const bool text = std::none_of(file.cbegin(), file.cend(), [](char c) {
        return c == 0x7F || (std::uint8_t(c) < 0x20 && c != '\t' && c != '\r' && c != '\n');
    });
    QStringList fields = {QStringLiteral("untouched")};
    switch (DownloadListFile::Load(path, kFields, &fields)) {
    case DownloadListFile::Status::Unopenable:
        fuzz::broken("an existing list could not be opened");
    case DownloadListFile::Status::NotText:
        if (text)
            fuzz::broken("a text file was refused");
        if (fields != QStringList{QStringLiteral("untouched")})
            fuzz::broken("a refused file changed the fields");
        return 0;
    case DownloadListFile::Status::Ok:
        if (!text)
            fuzz::broken("a file with a control character was read");
        break;
    }
    if (fields.size() != kFields)
        fuzz::broken("not one path per field");
    // Field k is the path of line k as a whole-file split reads it, a missing line empty.
    if (const std::optional<QStringList> lines = fuzz::readerLines(file)) {
        const QString prefix = DownloadListFile::FolderPrefix(path);
        for (int i = 0; i < kFields; ++i)
            if (fields[i] != DownloadListFile::Resolve(lines->value(i), prefix))
                fuzz::broken("a field is not the path of its line");
    }
    // Saved and loaded again, the fields stay: each is a full path by now. Left out: fields the
    // reader would cut, and a first field that starts with a byte-order mark (a reader drops it
    // at the start of a file).
    for (const QString& field : fields)
        if (field.toUtf8().size() > TextLineReader::kMaxLineBytes)
            return 0;
    if (fields.first().startsWith(QChar(0xFEFF)))
        return 0;
    const QString copy = path + QStringLiteral(".copy");
    if (!DownloadListFile::Save(copy, fields))
        fuzz::broken("a loaded list could not be saved");
    QStringList again;
    if (DownloadListFile::Load(copy, kFields, &again) != DownloadListFile::Status::Ok || again != fields)
        fuzz::broken("a saved list reads back differently");
    return 0;
}
