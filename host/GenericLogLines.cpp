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
    const QByteArray text = line.toUtf8();
    append(text.constData(), int(text.size()));
}

void GenericLogLines::clear()
{
    m_lines.clear();
    m_blocks.clear();
    m_used = kBlockSize;
    m_longest = 0;
}

QString GenericLogLines::line(std::size_t row) const
{
    if (row >= m_lines.size())
        return {};
    const Entry& e = m_lines[row];
    return QString::fromUtf8(m_blocks[e.block].get() + e.offset, qsizetype(e.length));
}

int GenericLogLines::length(std::size_t row) const
{
    return row < m_lines.size() ? int(m_lines[row].length) : 0;
}

bool GenericLogLines::save(const QString& path) const
{
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full) shows in write()'s count rather than being
    // dropped by a buffered flush at commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Written in large pieces: a log of millions of lines must not become one huge string.
    QByteArray buffer;
    buffer.reserve(kBlockSize + 256);
    for (const Entry& e : m_lines) {
        buffer.append(m_blocks[e.block].get() + e.offset, qsizetype(e.length));
        buffer.append("\r\n", 2);
        if (buffer.size() >= kBlockSize) {
            if (file.write(buffer) != buffer.size()) {
                file.cancelWriting();
                return false;
            }
            buffer.clear();
        }
    }
    if (!buffer.isEmpty() && file.write(buffer) != buffer.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
