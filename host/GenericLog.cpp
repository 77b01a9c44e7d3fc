#include "GenericLog.h"

#include "TextFile.h"

#include <QFileInfo>

QString GenericLog::formatLine(int count, const std::uint8_t* bits, const QString& suffix)
{
    QString line = QStringLiteral("0x");
    int top = count - 1;
    while (top >= 0) {
        const int bottom = std::max(top - 7, 0);
        unsigned group = 0;
        for (int i = top; i >= bottom; --i)
            group = (group << 1) | (bits[i] ? 1u : 0u);
        line += QStringLiteral("%1 ").arg(group, 2, 16, QLatin1Char('0')).toUpper();
        top = bottom - 1;
    }
    return line + suffix;
}

QString GenericLog::withDefaultExtension(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".txt");
}

bool GenericLog::save(const QString& path, const QStringList& lines)
{
    return TextFile::writeLines(path, lines);
}
