#include "GenericLogLines.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

// The code point at `at` (moved past it); a byte that starts no valid character stands for
// itself as U+FFFD, as QString::fromUtf8 reads it.
char32_t nextCodePoint(const char*& at, const char* end)
{
    const auto lead = static_cast<unsigned char>(*at++);
    if (lead < 0x80)
        return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4 || end - at < more)
        return 0xFFFD;
    char32_t code = lead & (0x3Fu >> more);
    for (int i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(at[i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (next & 0x3Fu);
    }
    at += more;
    return code;
}

// Letters of either case alike, as a list's type-ahead takes them.
char32_t folded(char32_t code)
{
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? code + 32 : code;
    return QChar::toCaseFolded(code);
}

// The next letter at `at` (moved past it), folded; plain ASCII, the usual case, without decoding.
inline char32_t nextFolded(const char*& at, const char* end)
{
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < 0x80) {
        ++at;
        return byte >= 'A' && byte <= 'Z' ? byte + 32u : byte;
    }
    return folded(nextCodePoint(at, end));
}

// The hash of a line's first letters, one more letter than `hash` had; kStartHashSeed for none.
std::uint64_t nextStartHash(std::uint64_t hash, char32_t letter)
{
    return (hash ^ letter) * 0x100000001B3ull;
}
constexpr std::uint64_t kStartHashSeed = 0xCBF29CE484222325ull;

// The bit of a block's set (512 bits) that stands for a hash.
std::uint64_t bitOf(std::uint64_t hash)
{
    return (hash * 0x9E3779B97F4A7C15ull) >> 55;
}

bool hasBit(const std::array<std::uint64_t, 8>& set, std::uint64_t hash)
{
    const std::uint64_t bit = bitOf(hash);
    return (set[bit >> 6] >> (bit & 63)) & 1u;
}

void setBit(std::array<std::uint64_t, 8>& set, std::uint64_t hash)
{
    const std::uint64_t bit = bitOf(hash);
    set[bit >> 6] |= std::uint64_t(1) << (bit & 63);
}

bool startsWith(const char* text, int length, const std::vector<char32_t>& wanted)
{
    const char* at = text;
    const char* end = text + length;
    for (char32_t letter : wanted)
        if (at == end || nextFolded(at, end) != letter)
            return false;
    return true;
}
} // namespace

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
        m_starts.push_back({m_count, {}});
        m_notedHeads.fill(kNoHead);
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
    else // memcpy of a length the compiler knows is bounded becomes an inline copy, slow for short lines
        std::memmove(at + header, text, std::size_t(length));
    m_used += header + packed;
    // Its first letters, in the block where its place is, unless a line of the block that began
    // with the same ASCII letters noted them lately: a run repeats the starts of its lines.
    static_assert(kNotedLetters == 3, "a head holds three bytes and their count");
    const auto byte = [text](int i) { return std::uint32_t(static_cast<unsigned char>(text[i])); };
    std::uint32_t head = std::uint32_t(std::min(length, kNotedLetters)) << 24;
    if (length >= kNotedLetters)
        head |= byte(0) | byte(1) << 8 | byte(2) << 16;
    else
        for (int i = 0; i < length; ++i)
            head |= byte(i) << (8 * i);
    std::uint32_t& noted = m_notedHeads[(head * 0x9E3779B1u) >> 29];
    if (noted != head || (head & 0x808080u) != 0) {
        noteStarts(text, length);
        noted = head;
    }
    if (length >= m_longest) {
        m_longest = length;
        m_longestRow = m_count;
    }
    ++m_count;
}

void GenericLogLines::noteStarts(const char* text, int length)
{
    std::uint64_t hash = kStartHashSeed;
    const char* letter = text;
    for (int i = 0; i < kNotedLetters && letter < text + length; ++i) {
        hash = nextStartHash(hash, nextFolded(letter, text + length));
        setBit(m_starts.back().starts, hash);
    }
}

void GenericLogLines::append(const QString& line)
{
    const QByteArray text = line.toUtf8();
    append(text.constData(), int(text.size()));
}

void GenericLogLines::clear()
{
    m_blocks.clear();
    m_starts.clear();
    m_strides.clear();
    m_ownLines.clear();
    m_used = kBlockSize;
    m_count = 0;
    m_longest = 0;
    m_longestRow = 0;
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

GenericLogLines::Place GenericLogLines::placeOf(std::size_t row) const
{
    Place place = m_strides[row / kStride];
    for (std::size_t i = row % kStride; i > 0; --i) {
        int length = 0;
        const char* text = nullptr;
        place = step(place, &length, &text);
    }
    return place;
}

int GenericLogLines::find(std::size_t row, const char** text) const
{
    int length = 0;
    step(placeOf(row), &length, text);
    return length;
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

std::size_t GenericLogLines::findStartingWith(std::size_t from, const QString& prefix) const
{
    if (m_count == 0)
        return m_count;
    from = from < m_count ? from : 0;
    std::vector<char32_t> wanted;
    for (char32_t letter : prefix.toUcs4())
        wanted.push_back(folded(letter));
    if (wanted.empty())
        return from;
    const std::size_t found = findIn(from, m_count, wanted);
    return found < m_count ? found : findIn(0, from, wanted);
}

std::size_t GenericLogLines::findIn(std::size_t first, std::size_t end, const std::vector<char32_t>& wanted) const
{
    std::uint64_t hash = kStartHashSeed;
    for (std::size_t i = 0; i < wanted.size() && i < std::size_t(kNotedLetters); ++i)
        hash = nextStartHash(hash, wanted[i]);
    // The block of `first`: the last one whose first line is at or before it.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), first,
                                        [](std::size_t row, const BlockStarts& starts) { return row < starts.firstRow; });
    std::size_t block = std::size_t(after - m_starts.begin()) - 1;
    for (std::size_t row = first; row < end; ++block) {
        const std::size_t blockEnd = std::min(end, block + 1 < m_starts.size() ? m_starts[block + 1].firstRow : m_count);
        if (!hasBit(m_starts[block].starts, hash)) {
            row = blockEnd;
            continue;
        }
        Place place = row == m_starts[block].firstRow ? Place{std::uint32_t(block), 0} : placeOf(row);
        for (; row < blockEnd; ++row) {
            int length = 0;
            const char* text = nullptr;
            place = step(place, &length, &text);
            if (startsWith(text, length, wanted))
                return row;
        }
    }
    return m_count;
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
