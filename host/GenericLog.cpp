/*
 * Formats a log line as hex bytes followed by a suffix, and adds ".txt" to a path that has no
 * extension.
 */
#include "GenericLog.h"

#include <QFileInfo>

#include <algorithm>

int GenericLog::formatLine(int count, const std::uint8_t* bits, const char* suffix, char* out)
{
    static const char kDigits[] = "0123456789ABCDEF";
    count = std::clamp(count, 0, kMaxBits);
    char* p = out;
    *p++ = '0';
    *p++ = 'x';
    // Bits are packed eight at a time, from the highest index down. With 10 bits, bits 9 to 2 form
    // the first pair and bits 1 to 0 the last, so ten ones give "0xFF 03 ".
    int top = count - 1;
    while (top >= 0) {
        const int bottom = std::max(top - 7, 0);
        unsigned group = 0;
        for (int i = top; i >= bottom; --i)
            group = (group << 1) | (bits[i] ? 1u : 0u);
        *p++ = kDigits[group >> 4];
        *p++ = kDigits[group & 0xF];
        *p++ = ' ';
        top = bottom - 1;
    }
    // The suffix is cut at kMaxSuffixLength characters. The output is not null-terminated; its
    // length is returned.
    for (int i = 0; suffix[i] && i < kMaxSuffixLength; ++i)
        *p++ = suffix[i];
    return int(p - out);
}

QString GenericLog::formatLine(int count, const std::uint8_t* bits, const QString& suffix)
{
    char line[kMaxLineLength];
    const QByteArray tail = suffix.toLatin1();
    const int length = formatLine(count, bits, tail.constData(), line);
    return QString::fromLatin1(line, length);
}

QString GenericLog::withDefaultExtension(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".txt");
}
