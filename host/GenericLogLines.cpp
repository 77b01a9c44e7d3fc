#include "GenericLogLines.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>

void GenericLogLines::append(const char* text, int length)
{
    length = std::clamp(length, 0, kBlockSize);
    if (m_used + length > kBlockSize) {
        m_blocks.push_back(std::make_unique<char[]>(kBlockSize));
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, text, std::size_t(length));
    m_lines.push_back({std::uint32_t(m_blocks.size() - 1), std::uint32_t(m_used), std::uint32_t(length)});
    m_used += length;
    m_longest = std::max(m_longest, length);
}

void GenericLogLines::append(const QString& line)
{
    const QByteArray text = line.toLatin1();
    append(text.constData(), int(text.size()));
}

void GenericLogLines::clear()
{
    m_lines.clear();
    m_blocks.clear();
    m_used = kBlockSize;
    m_longest = 0;
}

QLatin1String GenericLogLines::line(std::size_t row) const
{
    if (row >= m_lines.size())
        return {};
    const Entry& e = m_lines[row];
    return QLatin1String(m_blocks[e.block].get() + e.offset, qsizetype(e.length));
}

bool GenericLogLines::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Written in large pieces: a log of millions of lines must not become one huge string.
    QByteArray buffer;
    buffer.reserve(kBlockSize + 256);
    for (const Entry& e : m_lines) {
        buffer.append(m_blocks[e.block].get() + e.offset, qsizetype(e.length));
        buffer.append("\r\n", 2);
        if (buffer.size() >= kBlockSize) {
            if (file.write(buffer) != buffer.size())
                return false;
            buffer.clear();
        }
    }
    if (!buffer.isEmpty() && file.write(buffer) != buffer.size())
        return false;
    return file.commit();
}
