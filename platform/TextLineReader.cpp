#include "TextLineReader.h"

#include "TextFile.h"

#include <QFileInfo>

#include <algorithm>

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

qint64 TextLineReader::finishLineEnd(qsizetype end, qsizetype length, qint64 ends)
{
    // An LF may be the first half of an LF CR.
    if (m_buffer.at(end) == '\n') {
        if (length == 1 && refill() && m_buffer.at(0) == '\r')
            m_pos = 1;
        return ends;
    }
    if (m_buffer.back() == '\n')
        return ends;
    // Bare CRs so far: more may follow, and an LF after them makes the whole run one line end.
    // The pieces of the run are only counted, so a file of CRs takes no more memory.
    qint64 crs = ends;
    while (refill()) {
        qsizetype i = 0;
        while (i < m_buffer.size() && m_buffer.at(i) == '\r')
            ++i;
        crs += i;
        m_pos = i;
        if (i < m_buffer.size()) {
            if (m_buffer.at(i) != '\n')
                break;
            m_pos = i + 1;
            return 1;
        }
    }
    return crs;
}

bool TextLineReader::Next(QString* line)
{
    if (!m_file.isOpen())
        return false;
    if (m_emptyLinesDue > 0) {
        --m_emptyLinesDue;
        line->clear();
        ++m_lineNumber;
        return true;
    }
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
        qsizetype length = 0;
        qsizetype ends = 0;
        const qsizetype end = TextFile::findLineEnd(QByteArrayView(m_buffer), m_pos, &length, &ends);
        if (end < 0) {
            keep(m_pos, m_buffer.size());
            m_pos = m_buffer.size();
            continue;
        }
        keep(m_pos, end);
        m_pos = end + length;
        m_emptyLinesDue = (m_pos == m_buffer.size() ? finishLineEnd(end, length, ends) : ends) - 1;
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
