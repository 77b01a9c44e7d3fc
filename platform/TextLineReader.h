#pragma once

#include "FrameworkApi.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a text file line by line without taking more of it than is asked for: lines end as
// TextFile::findLineEnd takes them, also where a line end is split between two reads, a UTF-8
// byte-order mark before the first line is dropped, each line is UTF-8 (Latin-1 when it is not
// valid UTF-8). A line longer than the limit is cut there and the rest of it skipped, so a file
// without line ends cannot fill the memory. Only regular files are opened (a folder or a device
// is refused like a missing file).
class TAMBOR_API TextLineReader
{
public:
    static constexpr qint64 kMaxLineBytes = 4096;
    // The file is read in pieces of this size.
    static constexpr qint64 kChunkBytes = 64 * 1024;

    explicit TextLineReader(const QString& path);

    bool Open();
    // The next line without its line end; false at the end of the file.
    bool Next(QString* line);
    // Lines taken so far (the number of the last line given).
    int LineNumber() const { return m_lineNumber; }

private:
    // Replaces the used-up buffer with the next piece of the file; false at its end.
    bool refill();
    // For a line end found at `end` that reaches the end of the buffer: reads on as far as it
    // goes on into the next pieces and gives the number of lines it ends.
    qint64 finishLineEnd(qsizetype end, qsizetype length, qint64 ends);

    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    // Empty lines still to give, ended by bare CRs already read.
    qint64 m_emptyLinesDue = 0;
};
