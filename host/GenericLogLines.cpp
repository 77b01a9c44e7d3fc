#include "GenericLogLines.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>

void GenericLogLines::append(const char* text, int length)
{
    length = std::max(length, 0);
    const bool own = length > kLongestPacked;
    const int header = length < kOwnLine ? 1 : 5;
    const int packed = own ? 0 : length;
    if (m_used + header + packed > kBlockSize) {
        if (m_used < kBlockSize)
            m_blocks.back()[m_used] = char(kNextBlock);
        m_blocks.push_back(std::make_unique<char[]>(kBlockSize));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    if (m_count % kStride == 0)
        m_strides.push_back({std::uint32_t(m_blocks.size() - 1), std::uint32_t(m_used)});
    if (header == 1) {
        *at = char(length);
    } else {
        *at = char(own ? kOwnLine : kLongLine);
        const std::uint32_t value = own ? std::uint32_t(m_ownLines.size()) : std::uint32_t(length);
        std::memcpy(at + 1, &value, 4);
    }
    if (own)
        m_ownLines.emplace_back(text, length);
    else
        std::memcpy(at + header, text, std::size_t(length));
    m_used += header + packed;
    ++m_count;
}

void GenericLogLines::append(const QString& line)
{
    const QByteArray text = line.toUtf8();
    append(text.constData(), int(text.size()));
}

void GenericLogLines::clear()
{
    m_blocks.clear();
    m_strides.clear();
    m_ownLines.clear();
    m_used = kBlockSize;
    m_count = 0;
}

GenericLogLines::Place GenericLogLines::step(Place place, int* length, const char** text) const
{
    const char* block = m_blocks[place.block].get();
    if (place.offset >= std::uint32_t(kBlockSize) || static_cast<unsigned char>(block[place.offset]) == kNextBlock) {
        place = {place.block + 1, 0};
        block = m_blocks[place.block].get();
    }
    const unsigned char first = static_cast<unsigned char>(block[place.offset]);
    int header = 1;
    *length = first;
    if (first == kLongLine || first == kOwnLine) {
        std::uint32_t value = 0;
        std::memcpy(&value, block + place.offset + 1, 4);
        header = 5;
        if (first == kOwnLine) {
            const QByteArray& own = m_ownLines[value];
            *length = int(own.size());
            *text = own.constData();
            return {place.block, place.offset + std::uint32_t(header)};
        }
        *length = int(value);
    }
    *text = block + place.offset + header;
    return {place.block, place.offset + std::uint32_t(header + *length)};
}

int GenericLogLines::find(std::size_t row, const char** text) const
{
    Place place = m_strides[row / kStride];
    int length = 0;
    for (std::size_t i = row % kStride;; --i) {
        place = step(place, &length, text);
        if (i == 0)
            return length;
    }
}

QString GenericLogLines::line(std::size_t row) const
{
    if (row >= m_count)
        return {};
    const char* text = nullptr;
    const int length = find(row, &text);
    return QString::fromUtf8(text, length);
}

int GenericLogLines::length(std::size_t row) const
{
    const char* text = nullptr;
    return row < m_count ? find(row, &text) : 0;
}

void GenericLogLines::visit(std::size_t from, const std::function<bool(const char* text, int length)>& visit) const
{
    if (from >= m_count)
        return;
    // From the noted place before `from`, line after line.
    const std::size_t first = from - from % kStride;
    Place place = m_strides[first / kStride];
    for (std::size_t row = first; row < m_count; ++row) {
        int length = 0;
        const char* text = nullptr;
        place = step(place, &length, &text);
        if (row >= from && !visit(text, length))
            return;
    }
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
    buffer.reserve(2 * kBlockSize);
    const auto flush = [&] {
        const bool written = file.write(buffer) == buffer.size();
        buffer.clear();
        return written;
    };
    Place place{0, 0};
    for (std::size_t row = 0; row < m_count; ++row) {
        int length = 0;
        const char* text = nullptr;
        place = step(place, &length, &text);
        buffer.append(text, length);
        buffer.append("\r\n", 2);
        if (buffer.size() >= kBlockSize && !flush()) {
            file.cancelWriting();
            return false;
        }
    }
    if (!buffer.isEmpty() && !flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
