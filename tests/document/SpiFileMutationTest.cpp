/*
 * Checks the ".spi" reader against damage like that in hand-edited files. seedFile builds a
 * known-good file through SpiConfigFile::write, and mutate applies one to four random edits to a
 * copy of it. The first test runs 4000 mutants through checkSpiFileInput and also needs enough of
 * them to still be accepted. The second test saves 300 mutants to disk and opens each through
 * CTamborDoc::OpenSpiFile, with a direct SpiConfigFile::read as the expectation. Both tests seed
 * mt19937 with a fixed number, so a failing input comes back on every run.
 */
#include "CTamborDoc.h"
#include "RecordingNotifier.h"
#include "SpiFileFuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

// Names with commas and quotes make the writer quote and escape. The unmutated seed must pass the
// check by itself, which the first test asserts before mutating.
QByteArray seedFile()
{
    SpiDocumentContent c;
    c.partName = "Seed, \"part\"";
    c.quickCommands["Reset"] = BitVector(16, 1);
    c.quickCommands["Read, status"] = {1, 0, 1};
    c.batches["Batch"] = {"Reset", "* Wait 5 s"};
    for (int i = 0; i < 11; ++i)
        c.batches[QStringLiteral("B%1").arg(i)] = {QStringLiteral("line %1").arg(i)};
    return SpiConfigFile::write(c, SpiSettings{3, 5, 0, 1, 0, 16, 1}, 16, {"* Pause", "Reset"});
}

// Small, deterministic mutations of the kind hand-edited files show.
QByteArray mutate(QByteArray data, std::mt19937& rng)
{
    static const char* const pieces[] = {",", "\"", "\n", "\r", " ", ",,", "\"\"", "9", "99999999999", "-",
                                     "\xEF\xBB\xBF", "\xC3", "\xFF", "#TRUE#", "[", "]", "0", "1 "};
    // One to four edits per mutant.
    const int edits = 1 + int(rng() % 4);
    // The empty check matters because the positions below take rng() modulo the size, and a size
    // of zero would divide by zero.
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const qsizetype at = qsizetype(rng() % std::uint32_t(data.size()));
        switch (rng() % 4) {
        case 0:
            data.insert(at, pieces[rng() % std::size(pieces)]);
            break;
        case 1:
            // Removes 1 to 12 bytes. QByteArray::remove truncates at the position when the length
            // runs past the end.
            data.remove(at, qsizetype(1 + rng() % 12));
            break;
        case 2:
            data[at] = char(rng() & 0xFF);
            break;
        default: {
            // Repeat a line somewhere else.
            const qsizetype start = data.lastIndexOf('\n', at) + 1;
            const qsizetype end = data.indexOf('\n', at);
            const QByteArray line = data.mid(start, end < 0 ? -1 : end - start + 1);
            data.insert(qsizetype(rng() % std::uint32_t(data.size())), line);
        }
        }
    }
    return data;
}

} // namespace

TEST(SpiFileMutations, ReaderNeverBreaksAndAcceptedFilesSurviveARewrite)
{
    // The fixed seed makes a failing mutant reproducible. The ASSERT prints the failing input.
    std::mt19937 rng(20261212);
    const QByteArray seed = seedFile();
    ASSERT_EQ(checkSpiFileInput(seed), "");
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray input = mutate(seed, rng);
        const std::string problem = checkSpiFileInput(input);
        ASSERT_EQ(problem, "") << input.toStdString();
        // Read again with default settings only to count acceptances. The check itself does not
        // say whether a file was refused.
        accepted += SpiConfigFile::read(input, {}).error == SpiConfigFile::Error::None;
    }
    EXPECT_GT(accepted, 100); // the mutations must not all die at the header
}

TEST(SpiFileMutations, TheDocumentTakesAFileWholeOrNotAtAll)
{
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    QTemporaryDir dir;
    std::mt19937 rng(7);
    const QByteArray seed = seedFile();
    CTamborDoc doc;
    doc.SetQuickCommand("Mine", {1});
    int failed = 0;
    for (int i = 0; i < 300; ++i) {
        const QByteArray input = mutate(seed, rng);
        const QString path = dir.filePath(QStringLiteral("m%1.spi").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(input);
        f.close();

        const SpiDocumentContent before = doc.GetContent();
        // These are sentinel values that differ from the seed's 16-bit values. A failed open that
        // touched them would then show.
        SpiSettings settings{1, 1, 1, 1, 1, 8, 1};
        int wordLength = 24;
        // The reader gets the same starting settings that the document is handed, so both start
        // from the same values for anything the file leaves out.
        const SpiConfigFile::ReadResult expected = SpiConfigFile::read(input, settings);
        if (doc.OpenSpiFile(path, &settings, &wordLength)) {
            EXPECT_EQ(doc.GetContent(), expected.content);
            EXPECT_EQ(settings, expected.settings);
            // A word length of 0 from the reader means the file gave none, so the caller's 24 must
            // stay.
            EXPECT_EQ(wordLength, expected.wordLength ? expected.wordLength : 24);
        } else {
            ++failed;
            EXPECT_NE(expected.error, SpiConfigFile::Error::None);
            EXPECT_EQ(doc.GetContent(), before);
            EXPECT_EQ(settings, (SpiSettings{1, 1, 1, 1, 1, 8, 1}));
            EXPECT_EQ(wordLength, 24);
        }
    }
    // Both outcomes must occur, or one branch of the loop would go untested.
    EXPECT_GT(failed, 0);
    EXPECT_LT(failed, 300);
}
