#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The lines of a session log, kept whole for the file save however long a continuous run
// lasts. Lines are kept as UTF-8 (word lines are plain ASCII; a batch line may carry any name
// the document holds, of any length). Short lines are packed into large blocks, each behind a
// length byte, and only every kStride-th line's place is noted: a line costs its text and
// little more, adding one costs no allocation of its own and never moves the lines already
// there, and reading one (the few in sight, or all of them for the file) walks at most kStride
// lines. A line too long for a block is kept whole on its own, its block noting where.
// Each block also notes, in a few bytes, which first letters its lines start with, so looking
// for a line by its first letters passes over the blocks that cannot hold it unread.
class GenericLogLines
{
public:
    void append(const char* text, int length);
    void append(const QString& line);
    void clear();

    std::size_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    QString line(std::size_t row) const;
    // In bytes.
    int length(std::size_t row) const;
    // The longest line in bytes and the last line of that length, kept as lines come: the
    // line most likely to be the widest, known without reading any line.
    int longestLine() const { return m_longest; }
    std::size_t longestRow() const { return m_longestRow; }
    // Hands lines `from` to the last, in order, to `visit` (text and length in bytes) until it
    // returns false, walking them one after the other rather than finding each.
    void visit(std::size_t from, const std::function<bool(const char* text, int length)>& visit) const;

    // The first line from `from` on, else from the first line on, that starts with `prefix`,
    // letters of either case alike; count() when none does.
    std::size_t findStartingWith(std::size_t from, const QString& prefix) const;

    // Every line followed by CR LF through a save file; false when it could not be written
    // (an existing file then stays as it was).
    bool save(const QString& path) const;

private:
    static constexpr int kBlockSize = 64 * 1024;
    static constexpr std::size_t kStride = 32;
    // A length byte below kLongLine is the length; kLongLine is followed by four bytes of it;
    // kOwnLine by the four-byte index of a line kept on its own; kNextBlock says the lines go on
    // at the start of the next block.
    static constexpr unsigned char kOwnLine = 0xFD;
    static constexpr unsigned char kLongLine = 0xFE;
    static constexpr unsigned char kNextBlock = 0xFF;
    // Longer lines are kept on their own, so a block wastes little at its end.
    static constexpr int kLongestPacked = kBlockSize / 16;

    struct Place
    {
        std::uint32_t block;
        std::uint32_t offset;
    };
    // What a block knows of its lines: the first one's row, and the first one, two and three
    // letters (case folded) of each, as bits of a small hash set.
    struct BlockStarts
    {
        std::size_t firstRow = 0;
        std::array<std::uint64_t, 8> starts{};
    };
    static constexpr int kNotedLetters = 3;
    static constexpr std::uint32_t kNoHead = 0xFFFFFFFF;
    // Notes the line's first letters in the last block.
    void noteStarts(const char* text, int length);
    // The place of `row` and the length of its text, which follows at `*text`.
    int find(std::size_t row, const char** text) const;
    Place placeOf(std::size_t row) const;
    // The first line of rows [first, end) that starts with the case-folded `wanted`, or count().
    std::size_t findIn(std::size_t first, std::size_t end, const std::vector<char32_t>& wanted) const;
    // From the line at `place` (its length read into *length, its text into *text) on to the next.
    Place step(Place place, int* length, const char** text) const;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<BlockStarts> m_starts; // one for each block
    // The first bytes (and how many, in the top byte) of lines whose letters the last block
    // noted lately, by a hash of them.
    std::array<std::uint32_t, 8> m_notedHeads{};
    int m_used = kBlockSize; // bytes used in the last block; a full "block" forces the first one
    std::deque<Place> m_strides; // the place of lines 0, kStride, 2 * kStride, ...
    std::vector<QByteArray> m_ownLines;
    std::size_t m_count = 0;
    int m_longest = 0;
    std::size_t m_longestRow = 0;
};
