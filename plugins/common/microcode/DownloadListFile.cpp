#include "DownloadListFile.h"

#include "TextFile.h"
#include "TextLineReader.h"

namespace microcode {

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

bool DownloadListFile::Load(const QString& path, int fieldCount, QStringList* fields)
{
    TextLineReader reader(path);
    if (!reader.Open())
        return false;
    const QString prefix = FolderPrefix(path);
    QStringList loaded;
    for (int i = 0; i < fieldCount; ++i) {
        QString line;
        if (!reader.Next(&line))
            line.clear();
        loaded << Resolve(line, prefix);
    }
    *fields = loaded;
    return true;
}

bool DownloadListFile::Save(const QString& path, const QStringList& fields, QString* error)
{
    return TextFile::writeLines(path, fields, error);
}

} // namespace microcode
