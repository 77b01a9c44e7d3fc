#pragma once

#include "TextFile.h"
#include "TextLineReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

// Helpers the fuzz targets share: readers that take a path get the input through one file of
// this process, and a broken property ends the run with what broke.
namespace fuzz {

inline QString inputFile(const QByteArray& bytes)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/tambor-fuzz-%1.txt").arg(::getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    return path;
}

inline QString inputFile(const std::uint8_t* data, std::size_t size)
{
    return inputFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

// The file for a reader that goes through TextLineReader. An input that starts with a control
// character below the tab gets a long line of a zero word and spaces in front, so that the rest
// of it starts that many bytes before the end of the reader's first piece: line ends then fall
// across its refill. Any other input is the file as it is.
inline QByteArray placedInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.isEmpty() || std::uint8_t(input[0]) >= '\t')
        return input;
    const QByteArray word("0000000000000000");
    return word + QByteArray(TextLineReader::kChunkBytes - word.size() - input[0], ' ') + input.mid(1);
}

// The lines TextLineReader must give for `file`, from the whole-file split: only for ASCII text,
// where each line decodes alone as the whole file does, and with lines cut at the reader's limit.
inline std::optional<QStringList> readerLines(const QByteArray& file)
{
    for (char c : file)
        if (std::uint8_t(c) >= 0x80)
            return std::nullopt;
    QStringList lines = TextFile::splitLines(file);
    for (QString& line : lines)
        line.truncate(TextLineReader::kMaxLineBytes);
    return lines;
}

[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
