#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// The lines of a session log, kept whole for the file save however long a continuous run
// lasts. Lines are short texts, kept as UTF-8 (word lines are plain ASCII; a batch line may
// carry any name the document holds); they are packed into large blocks, so adding one costs
// no allocation of its own and never moves the lines already there.
class GenericLogLines
{
public:
    void append(const char* text, int length);
    void append(const QString& line);
    void clear();

    std::size_t count() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    QString line(std::size_t row) const;
    // In bytes: the width of a line follows its length closely enough to find the widest.
    int length(std::size_t row) const;
    int longestLine() const { return m_longest; }

    // Every line followed by CR LF through a save file; false when it could not be written
    // (an existing file then stays as it was).
    bool save(const QString& path) const;

private:
    static constexpr int kBlockSize = 64 * 1024;
    struct Entry
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::vector<std::unique_ptr<char[]>> m_blocks;
    int m_used = kBlockSize; // bytes used in the last block; a full "block" forces the first one
    std::deque<Entry> m_lines;
    int m_longest = 0;
};
