#include "DownloadListFile.h"

#include "TextFile.h"
#include "TextLineReader.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace microcode {

namespace {
// The control characters but tab and the line ends, DEL included. Bytes of 0x80 and above are
// left alone: UTF-8 and Latin-1 paths use them.
bool isControl(char c)
{
    const auto byte = std::uint8_t(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
}

bool holdsControl(QFile& file)
{
    for (QByteArray piece; !(piece = file.read(TextLineReader::kChunkBytes)).isEmpty();)
        if (std::any_of(piece.cbegin(), piece.cend(), isControl))
            return true;
    return false;
}
} // namespace

QString DownloadListFile::FolderPrefix(const QString& listPath)
{
    const qsizetype cut = std::max(listPath.lastIndexOf(QLatin1Char('/')), listPath.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : listPath.left(cut + 1);
}

QString DownloadListFile::Resolve(const QString& line, const QString& prefix)
{
    if (line.contains(QLatin1Char(':')) || line.startsWith(QLatin1Char('/')))
        return line;
    return prefix + line;
}

DownloadListFile::Status DownloadListFile::Load(const QString& path, int fieldCount, QStringList* fields)
{
    TextLineReader reader(path);
    if (!reader.Open())
        return Status::Unopenable;
    // The whole file, not only the lines the fields take: one control character is enough to
    // tell that it is no text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unopenable;
    if (holdsControl(file))
        return Status::NotText;
    const QString prefix = FolderPrefix(path);
    QStringList loaded;
    for (int i = 0; i < fieldCount; ++i) {
        QString line;
        if (!reader.Next(&line))
            line.clear();
        loaded << Resolve(line, prefix);
    }
    *fields = loaded;
    return Status::Ok;
}

bool DownloadListFile::Save(const QString& path, const QStringList& fields, QString* error)
{
    return TextFile::writeLines(path, fields, error);
}

} // namespace microcode
