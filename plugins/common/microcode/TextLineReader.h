#pragma once

#include <QFile>
#include <QString>

namespace microcode {

// Reads a text file line by line without taking more of it than is asked for: lines end with
// LF or CR LF, a UTF-8 byte-order mark before the first line is dropped, each line is UTF-8
// (Latin-1 when it is not valid UTF-8). A line longer than the limit is cut there and the rest
// of it skipped, so a file without line ends cannot fill the memory. Only regular files are
// opened (a folder or a device is refused like a missing file).
class TextLineReader
{
public:
    static constexpr qint64 kMaxLineBytes = 4096;

    explicit TextLineReader(const QString& path);

    bool Open();
    // The next line without its line end; false at the end of the file.
    bool Next(QString* line);
    // Lines taken so far (the number of the last line given).
    int LineNumber() const { return m_lineNumber; }

private:
    QString m_path;
    QFile m_file;
    int m_lineNumber = 0;
};

} // namespace microcode
