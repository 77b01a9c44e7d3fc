#include "TextFile.h"
#include "TextLineReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// Every line of the file as the reader gives them; its count of lines must keep up.
QStringList readerLines(const QString& path)
{
    TextLineReader reader(path);
    EXPECT_TRUE(reader.Open());
    QStringList lines;
    QString line;
    while (reader.Next(&line))
        lines << line;
    EXPECT_EQ(reader.LineNumber(), lines.size());
    return lines;
}
} // namespace

TEST(TextFile, ReadsCrLfLfBareCrBomAndLatin1Alike)
{
    struct Row
    {
        QByteArray raw;
        QStringList lines;
    } rows[] = {
        {"a,1\r\nb,2\r\n", {"a,1", "b,2"}},
        {"a,1\nb,2", {"a,1", "b,2"}},
        {"\xEF\xBB\xBF\"x\",\"y\"\r\n", {"\"x\",\"y\""}},
        {"caf\xE9\r\n", {QString::fromUtf8("caf\xC3\xA9")}},
        {"caf\xC3\xA9\n", {QString::fromUtf8("caf\xC3\xA9")}},
        {"\r\n\r\n", {"", ""}},
        {"a,1\rb,2\r", {"a,1", "b,2"}},
        {"a,1\rb,2", {"a,1", "b,2"}},
        {"\r\r", {"", ""}},
        {"a\r\r\nb\n\rc", {"a", "b", "c"}},
        {"", {}},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        writeRaw(path, row.raw);
        QStringList lines;
        ASSERT_TRUE(TextFile::readLines(path, &lines));
        EXPECT_EQ(lines, row.lines) << row.raw.toStdString();
    }
}

TEST(TextFile, WritesCrLfAndReportsMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(TextFile::writeLines(path, {QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(readAll(path), QByteArray("one\r\ntwo\r\n"));

    QString error;
    EXPECT_FALSE(TextFile::readLines(dir.filePath(QStringLiteral("none.txt")), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, FailedSaveLeavesOldFileWhole)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(sub);
    const QString path = sub + QStringLiteral("/keep.txt");
    ASSERT_TRUE(TextFile::writeLines(path, {QStringLiteral("old")}));
    ::chmod(qPrintable(sub), 0500); // no new files in the folder: the save file cannot be made
    QString error;
    EXPECT_FALSE(TextFile::writeLines(path, {QStringLiteral("new")}, &error));
    EXPECT_FALSE(error.isEmpty());
    ::chmod(qPrintable(sub), 0700);
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));
}

// Works for root too: a file-size limit makes the save's write fail where permissions would not.
TEST(TextFile, SaveThatCannotBeWrittenLeavesOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(TextFile::writeLines(path, {QStringLiteral("old")}));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    QString error;
    const bool written = TextFile::writeLines(path, {QStringLiteral("a line that is longer than sixteen bytes")}, &error);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST(TextLineReader, LineEndsSplitAcrossItsReadsAndCutLongLines)
{
    // The reader takes the file in pieces of 64 KiB: a CR LF may straddle two of them.
    const QByteArray longLine(65535, 'x');
    const QString cut = QString(TextLineReader::kMaxLineBytes, QLatin1Char('x'));
    struct Row
    {
        const char* what;
        QByteArray raw;
        QStringList lines;
    } rows[] = {
        {"CR LF across two pieces", longLine + "\r\nnext\r\n", {cut, "next"}},
        {"bare CR at the end of a piece", longLine + "\rnext", {cut, "next"}},
        {"CR ends the file", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines of each kind", "\r\n\r\nx\n\nx\r\r", {"", "", "x", "", "x", ""}},
        {"byte-order mark", "\xEF\xBB\xBF" "a\rb", {"a", "b"}},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        writeRaw(path, row.raw);
        EXPECT_EQ(readerLines(path), row.lines);
    }
}

// CR CR LF and LF CR (line ends converted twice) end one line; the empty lines of LF, CR LF and
// bare-CR files stay. The reader must agree wherever the pieces it reads split the line ends.
TEST(TextFile, LineEndsConvertedTwiceAddNoEmptyLines)
{
    const QByteArray crs(150000, '\r');
    QStringList bareCrLines = {"a"};
    for (int i = 1; i < crs.size(); ++i)
        bareCrLines << QString();
    bareCrLines << "b";
    struct Row
    {
        const char* what;
        QByteArray raw;
        QStringList lines;
    } rows[] = {
        {"CR CR LF", "a\r\r\nb", {"a", "b"}},
        {"more CRs before the LF", "a\r\r\r\nb", {"a", "b"}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"bare CRs", "a\r\rb", {"a", "", "b"}},
        {"LFs", "a\n\nb", {"a", "", "b"}},
        {"empty line, CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"empty line, CR CR LF", "a\r\r\n\r\r\nb", {"a", "", "b"}},
        {"empty line, LF CR", "a\n\r\n\rb", {"a", "", "b"}},
        // Taken from the left: LF CR, then what follows it.
        {"LF CR then LF", "a\n\r\nb", {"a", "", "b"}},
        {"LF CR then CR LF", "a\n\r\r\nb", {"a", "", "b"}},
        {"LF CR then bare CR", "a\n\r\rb", {"a", "", "b"}},
        {"the LF of a CR LF takes no CR", "a\r\n\rb", {"a", "", "b"}},
        {"CR ends the file", "a\r", {"a"}},
        {"CR CR end the file", "a\r\r", {"a", ""}},
        {"CR CR LF ends the file", "a\r\r\n", {"a"}},
        {"LF CR ends the file", "a\n\r", {"a"}},
        {"only CRs", "\r\r", {"", ""}},
        {"only LF CR", "\n\r", {""}},
        {"CRs over several pieces, then LF", "a" + crs + "\nb", {"a", "b"}},
        {"bare CRs over several pieces", "a" + crs + "b", bareCrLines},
    };
    const QString cut = QString(TextLineReader::kMaxLineBytes, QLatin1Char('x'));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TextFile::splitLines(row.raw), row.lines);
        writeRaw(path, row.raw);
        EXPECT_EQ(readerLines(path), row.lines);
        // A long first line puts the end of the reader's first piece at each of the first
        // bytes of the row in turn; that line comes back cut.
        const QStringList afterCut = QStringList{cut} + row.lines.mid(1);
        for (qsizetype at = 0; at <= std::min<qsizetype>(row.raw.size(), 12); ++at) {
            SCOPED_TRACE(at);
            writeRaw(path, QByteArray(TextLineReader::kChunkBytes - at, 'x') + row.raw);
            EXPECT_EQ(readerLines(path), afterCut);
        }
    }
}
