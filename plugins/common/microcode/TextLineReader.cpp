#include "TextLineReader.h"

#include "TextFile.h"

#include <QFileInfo>

namespace microcode {

TextLineReader::TextLineReader(const QString& path) : m_path(path), m_file(path) {}

bool TextLineReader::Open()
{
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile())
        return false;
    return m_file.open(QIODevice::ReadOnly);
}

bool TextLineReader::Next(QString* line)
{
    if (!m_file.isOpen() || m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine(kMaxLineBytes + 1);
    if (bytes.isEmpty() && m_file.atEnd())
        return false;
    if (!bytes.endsWith('\n')) {
        // Cut: skip the rest of this line.
        while (!m_file.atEnd()) {
            const QByteArray rest = m_file.readLine(kMaxLineBytes + 1);
            if (rest.isEmpty() || rest.endsWith('\n'))
                break;
        }
    } else {
        bytes.chop(1);
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // The mark only counts in front of the first line; anywhere else it is a character.
    if (m_lineNumber > 0 && bytes.startsWith("\xEF\xBB\xBF"))
        *line = QChar(0xFEFF) + TextFile::decode(bytes.mid(3));
    else
        *line = TextFile::decode(bytes);
    ++m_lineNumber;
    return true;
}

} // namespace microcode
