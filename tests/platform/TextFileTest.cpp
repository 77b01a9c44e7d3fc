#include "TextFile.h"
#include "TextLineReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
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
        {"empty lines of each kind", "\r\n\n\r\r\n", {"", "", "", ""}},
        {"byte-order mark", "\xEF\xBB\xBF" "a\rb", {"a", "b"}},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        writeRaw(path, row.raw);
        TextLineReader reader(path);
        ASSERT_TRUE(reader.Open());
        QStringList lines;
        QString line;
        while (reader.Next(&line))
            lines << line;
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(reader.LineNumber(), row.lines.size());
    }
}
