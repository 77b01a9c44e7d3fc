#include "TextLineReader.h"

#include "TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;
}

TextLineReader::TextLineReader(const QString& path) : m_path(path), m_file(path) {}

bool TextLineReader::Open()
{
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile())
        return false;
    return m_file.open(QIODevice::ReadOnly);
}

bool TextLineReader::refill()
{
    m_buffer = m_file.read(kChunkBytes);
    m_pos = 0;
    return !m_buffer.isEmpty();
}

bool TextLineReader::Next(QString* line)
{
    if (!m_file.isOpen())
        return false;
    QByteArray bytes;
    bool taken = false; // anything of this line, its line end included
    auto keep = [&](qsizetype from, qsizetype to) {
        // Past the limit the rest of the line is skipped.
        const qsizetype room = qsizetype(kMaxLineBytes) - bytes.size();
        if (room > 0)
            bytes.append(m_buffer.constData() + from, std::min(to - from, room));
    };
    for (;;) {
        if (m_pos >= m_buffer.size() && !refill()) {
            if (!taken)
                return false;
            break;
        }
        taken = true;
        int endLength = 0;
        const qsizetype end = TextFile::findLineEnd(QByteArrayView(m_buffer), m_pos, &endLength);
        if (end < 0) {
            keep(m_pos, m_buffer.size());
            m_pos = m_buffer.size();
            continue;
        }
        keep(m_pos, end);
        m_pos = end + endLength;
        // A CR that ends the piece read may be the first half of a CR LF.
        if (m_buffer.at(end) == '\r' && endLength == 1 && m_pos == m_buffer.size() && refill() &&
            m_buffer.at(0) == '\n')
            m_pos = 1;
        break;
    }
    // The mark only counts in front of the first line; anywhere else it is a character.
    if (m_lineNumber > 0 && bytes.startsWith("\xEF\xBB\xBF"))
        *line = QChar(0xFEFF) + TextFile::decode(bytes.mid(3));
    else
        *line = TextFile::decode(bytes);
    ++m_lineNumber;
    return true;
}
