/*
 * Tests CTamborDoc's open, save, new-document and edit behaviour. A RecordingNotifier catches the
 * messages shown to the user, a temporary folder holds the files, and FakeApp plays the
 * application side of the settings through a SettingsLink. A good open must apply the file's
 * settings through the link once and before documentReset is emitted. A failed open must leave
 * content, settings, path and modified flag as they were. A failed save must report once, keep the
 * modified flag and leave any existing file whole.
 */
#include "CTamborDoc.h"

#include "RecordingNotifier.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Returns empty when the file cannot be opened, so a missing file fails a comparison instead of
// aborting the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// In a void helper a failing ASSERT ends only this helper, and the calling test goes on.
void writeRaw(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The application's side of the settings, as a test stands in for it.
struct FakeApp
{
    SpiSettings settings;
    int wordLength = 8;
    // Counts how often the document pushed settings. A good open is expected to push once, and a
    // failed one not at all.
    int applied = 0;

    // All three callbacks capture this, so the FakeApp must outlive any document holding the link.
    CTamborDoc::SettingsLink link()
    {
        return {[this] { return settings; }, [this] { return wordLength; },
                [this](const SpiSettings& s, int n) {
                    settings = s;
                    wordLength = n;
                    ++applied;
                }};
    }
};

class TamborDocTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from a reset environment and a document linked to this fixture's
        // FakeApp.
        TestEnvironment::reset();
        ASSERT_TRUE(dir.isValid());
        doc.SetSettingsLink(app.link());
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A document with something in every part, saved and marked modified again.
    void fillDocument()
    {
        doc.SetPartName("Chip");
        doc.SetPinName(3, "Strobe");
        doc.SetQuickCommand("Reset", {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1});
        doc.SetBatch("Init", {"Reset", "* Wait 5 s"});
        doc.SetListToSend({"* Pause"});
        app.settings = SpiSettings{3, 5, 0, 1, 0, 16, 1};
        app.wordLength = 16;
        // The quick command above has 16 bits, matching this length, so it round-trips unchanged.
        doc.SetWordLength(16); // as the generic view keeps it
    }

    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
    QTemporaryDir dir;
    // Declared before doc, so doc is destroyed first and never calls into a destroyed FakeApp.
    FakeApp app;
    CTamborDoc doc;
};

} // namespace

// Readable failures for whole-document comparisons.
void PrintTo(const SpiDocumentContent& c, std::ostream* os)
{
    *os << SpiConfigFile::write(c, {}, 40, c.listToSend).toStdString();
}

TEST_F(TamborDocTest, SaveAndOpenBringBackTheDocumentAndTheSettings)
{
    fillDocument();
    doc.SetModifiedFlag(true);
    // A save clears the modified flag and takes the new path.
    ASSERT_TRUE(doc.OnSaveDocument(path("a.spi")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path("a.spi"));
    const SpiDocumentContent saved = doc.GetContent();
    const SpiSettings savedSettings = app.settings;

    CTamborDoc other;
    FakeApp otherApp;
    other.SetSettingsLink(otherApp.link());
    other.SetModifiedFlag(true);
    QSignalSpy reset(&other, &CTamborDoc::documentReset);
    QSignalSpy pins(&other, &CTamborDoc::pinNamesChanged);
    // Views refill on the reset and read the application's word length and settings then:
    // those must already be the file's.
    int lengthSeenByViews = 0;
    SpiSettings settingsSeenByViews;
    // Samples the linked values from inside the reset handler. This proves the settings reach the
    // link before the signal is emitted, not after it.
    QObject::connect(&other, &CTamborDoc::documentReset, [&] {
        lengthSeenByViews = otherApp.wordLength;
        settingsSeenByViews = otherApp.settings;
    });
    ASSERT_TRUE(other.OnOpenDocument(path("a.spi")));
    EXPECT_EQ(lengthSeenByViews, 16);
    EXPECT_EQ(settingsSeenByViews, savedSettings);
    EXPECT_EQ(other.GetContent(), saved);
    EXPECT_EQ(otherApp.settings, savedSettings);
    EXPECT_EQ(otherApp.wordLength, 16);
    // One open pushes the settings exactly once.
    EXPECT_EQ(otherApp.applied, 1);
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_GE(pins.count(), 1);
    EXPECT_EQ(notifier.count(), 0);

    // Written back byte for byte.
    ASSERT_TRUE(other.OnSaveDocument(path("b.spi")));
    EXPECT_EQ(readAll(path("a.spi")), readAll(path("b.spi")));
}

TEST_F(TamborDocTest, FailedOpenChangesNothing)
{
    fillDocument();
    ASSERT_TRUE(doc.OnSaveDocument(path("good.spi")));
    doc.SetQuickCommand("Unsaved", {1});
    doc.SetBatchEditList({"edited"});
    doc.SetModifiedFlag(true);
    const SpiDocumentContent before = doc.GetContent();
    const SpiSettings settingsBefore = app.settings;

    // The first file fails on its opening line. The second has a valid header and good earlier
    // rows but a word length of 144, so an error late in the file must still discard all that was
    // read before it.
    writeRaw(path("header.spi"), "\"Some Other File\"\r\n\"[PartName]\",\"X\"\r\n");
    writeRaw(path("length.spi"), "\"Tambor Configuration File\"\r\n\"[SPIType]\",5\r\n\"[SPIBaudRate]\",2\r\n"
                                 "\"[QuickCommand]\",\"1 1 1 1 1 1 1 1 Q\"\r\n\"[SPIWordLength]\",\"144\"\r\n");
    const std::vector<std::pair<QString, QString>> rows = {
        {path("header.spi"), "Invalid SPI File Format."},
        {path("length.spi"), SpiConfigFile::errorMessage(SpiConfigFile::Error::BadWordLength)},
        {path("missing.spi"), "could not be opened"},
        {dir.path(), "could not be"},
    };
    for (const auto& [file, message] : rows) {
        SCOPED_TRACE(file.toStdString());
        // Cleared per row so that the count of one belongs to this file alone.
        notifier.clear();
        QSignalSpy reset(&doc, &CTamborDoc::documentReset);
        // The rows also cover a file that does not exist and a folder given as a file.
        EXPECT_FALSE(doc.OnOpenDocument(file));
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.texts().first().contains(message)) << notifier.texts().first().toStdString();
        EXPECT_EQ(doc.GetContent(), before);
        EXPECT_EQ(doc.GetBatchEditList(), QStringList{"edited"});
        EXPECT_EQ(app.settings, settingsBefore);
        EXPECT_EQ(app.applied, 0);
        // The path stays that of the last good save.
        EXPECT_EQ(doc.GetPathName(), path("good.spi"));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(reset.count(), 0);
    }
}

TEST_F(TamborDocTest, InvalidQuickCommandsAreReportedOnceAfterTheOpen)
{
    // Both quick commands are refused at a word length of 16. The part name after them must still
    // be read.
    writeRaw(path("q.spi"), "\"Tambor Configuration File\"\r\n\"[SPIWordLength]\",\"16\"\r\n"
                            "\"[QuickCommand]\",\"1 0 short\"\r\n\"[QuickCommand]\",\"1\"\r\n"
                            "\"[PartName]\",\"Kept\"\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(path("q.spi")));
    // The two bad commands give a single message, raised after the open.
    EXPECT_EQ(notifier.texts(), QStringList{SpiConfigFile::invalidQuickCommandsMessage()});
    EXPECT_EQ(doc.GetPartName(), "Kept");
    EXPECT_EQ(app.wordLength, 16);
    // The file's length reaches both the link's separate length and the length inside the
    // settings.
    EXPECT_EQ(app.settings.wordLength, 16u);
}

TEST_F(TamborDocTest, SettingsTheFileLeavesOutStayAsTheyWere)
{
    app.settings = SpiSettings{3, 5, 0, 1, 1, 24, 1};
    app.wordLength = 24;
    writeRaw(path("partial.spi"), "\"Tambor Configuration File\"\r\n\"[PartName]\",\"P\"\r\n\"[SPIBaudRate]\",64\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(path("partial.spi")));
    // Only the second field changes, the one the file's baud-rate row sets. Every setting the file
    // omits keeps the application's value.
    EXPECT_EQ(app.settings, (SpiSettings{3, 1, 0, 1, 1, 24, 1}));
    EXPECT_EQ(app.wordLength, 24);
    EXPECT_EQ(doc.GetPartName(), "P");
}

TEST_F(TamborDocTest, FailedSaveIsReportedAndKeepsTheModifiedFlag)
{
    fillDocument();
    doc.SetModifiedFlag(true);
    // A path in a folder that does not exist, and a folder used as the file name.
    for (const QString& target : {path("no/such/folder/x.spi"), dir.path()}) {
        SCOPED_TRACE(target.toStdString());
        notifier.clear();
        EXPECT_FALSE(doc.OnSaveDocument(target));
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.texts().first().contains("could not be saved"));
        EXPECT_TRUE(doc.IsModified());
        // The document was never saved, so a failed save leaves it with no path.
        EXPECT_TRUE(doc.GetPathName().isEmpty());
    }
}

// A write that fails half-way (here: the file size limit, which even root cannot pass) must
// leave the file that was there whole and the document modified.
TEST_F(TamborDocTest, SaveThatFailsHalfWayKeepsTheOldFileWhole)
{
    const QByteArray old = "\"Tambor Configuration File\"\r\n\"[PartName]\",\"Old\"\r\n";
    writeRaw(path("keep.spi"), old);
    fillDocument();
    doc.SetModifiedFlag(true);
    // The new file must be larger than the 512-byte limit set below, so the write is cut part-way.
    ASSERT_GT(SpiConfigFile::write(doc.GetContent(), app.settings, 16, {}).size(), 512);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = doc.OnSaveDocument(path("keep.spi"));
    // The limit and handler are restored right after the save, so that the checks and gtest output
    // that follow can write freely.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(path("keep.spi")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.spi"}); // no temporary left
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.texts().first().contains("could not be saved"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
}

TEST_F(TamborDocTest, SaveWritesTheBatchEditListOnceTheViewKeepsOne)
{
    doc.SetListToSend({"from file"});
    ASSERT_TRUE(doc.OnSaveDocument(path("a.spi")));
    // With no edit list from a view, the save writes the list that came from the file.
    EXPECT_TRUE(readAll(path("a.spi")).endsWith("\"[CommandToSend]\",\"from file\"\r\n"));

    doc.SetBatchEditList({"edited 1", "edited 2"});
    ASSERT_TRUE(doc.OnSaveDocument(path("a.spi")));
    EXPECT_TRUE(readAll(path("a.spi")).endsWith(
        "\"[CommandToSend]\",\"edited 1\"\r\n\"[CommandToSend]\",\"edited 2\"\r\n"));
    // The edited list only replaces what is written. The file's list held by the document stays as
    // it was.
    EXPECT_EQ(doc.GetListToSend(), QStringList{"from file"});
}

TEST_F(TamborDocTest, WritesTheGenericLengthWhateverTheFrameLength)
{
    // A daisy-chain frame the format cannot hold, and a device view's 16-bit frame: the file
    // takes the generic view's 8 bits, so the 8-bit command comes back as it was.
    for (int frame : {144, 16}) {
        SCOPED_TRACE(frame);
        doc.SetQuickCommand("W", BitVector(8, 1));
        doc.SetWordLength(8);
        // The application's frame length differs from the document's 8, and the file must ignore
        // it.
        app.wordLength = frame;
        ASSERT_TRUE(doc.OnSaveDocument(path("a.spi")));
        const QByteArray bytes = readAll(path("a.spi"));
        EXPECT_TRUE(bytes.contains("\"[SPIWordLength]\",\"8\"\r\n"));
        EXPECT_TRUE(bytes.contains("\"[QuickCommand]\",\"1 1 1 1 1 1 1 1 W\"\r\n"));
        CTamborDoc other;
        ASSERT_TRUE(other.OnOpenDocument(path("a.spi")));
        EXPECT_EQ(other.FindQuickCommand("W"), BitVector(8, 1));
        // This document has no link, so the word length is the one read from the file.
        EXPECT_EQ(other.GetWordLength(), 8);
    }
}

TEST_F(TamborDocTest, NewDocumentOnlyResetsThePartName)
{
    fillDocument();
    doc.SetModifiedFlag(true);
    const SpiDocumentContent before = doc.GetContent();
    QSignalSpy reset(&doc, &CTamborDoc::documentReset);
    ASSERT_TRUE(doc.OnNewDocument());
    SpiDocumentContent expected = before;
    // A new document keeps every command, batch and pin. Only the part name goes back to
    // "Generic".
    expected.partName = "Generic";
    EXPECT_EQ(doc.GetContent(), expected);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(TamborDocTest, EditsByExactNameAndSignalsThem)
{
    QSignalSpy quick(&doc, &CTamborDoc::quickCommandsChanged);
    QSignalSpy batches(&doc, &CTamborDoc::batchesChanged);
    QSignalSpy pins(&doc, &CTamborDoc::pinNamesChanged);

    doc.SetQuickCommand("b", {1});
    doc.SetQuickCommand("a", {0, 1});
    doc.SetQuickCommand("a", {1, 1}); // replaces
    EXPECT_EQ(doc.GetQuickCommandNames(), (QStringList{"a", "b"}));
    EXPECT_EQ(doc.FindQuickCommand("a"), (BitVector{1, 1}));
    // Lookups match names exactly, so "A" does not find "a".
    EXPECT_FALSE(doc.FindQuickCommand("A").has_value());
    EXPECT_TRUE(doc.DeleteQuickCommand("b"));
    EXPECT_FALSE(doc.DeleteQuickCommand("b"));
    // The count of four is three sets plus the one delete that succeeded. A failed delete emits
    // nothing.
    EXPECT_EQ(quick.count(), 4);

    doc.SetBatch("One", {"x"});
    doc.SetBatch("One", {"y", "z"});
    QStringList lines;
    EXPECT_TRUE(doc.GetBatch("One", &lines));
    EXPECT_EQ(lines, (QStringList{"y", "z"}));
    // Case differs from "One", so nothing is deleted.
    EXPECT_FALSE(doc.DeleteBatch("one"));
    EXPECT_TRUE(doc.DeleteBatch("One"));
    EXPECT_TRUE(doc.GetBatchNames().isEmpty());
    // Two sets plus one delete.
    EXPECT_EQ(batches.count(), 3);

    // Setting the same names emits no signal. Only a real change does.
    doc.SetPinNames(doc.GetPinNames()); // unchanged: no signal
    EXPECT_EQ(pins.count(), 0);
    QStringList names = doc.GetPinNames();
    names[8] = "Last";
    doc.SetPinNames(names);
    EXPECT_EQ(pins.count(), 1);
    EXPECT_EQ(doc.GetPinName(8), "Last");
    // Index 8 holds a name, while index 9 gives an empty one.
    EXPECT_EQ(doc.GetPinName(9), QString());
}

TEST_F(TamborDocTest, WithoutALinkTheDocumentCarriesTheSettingsItself)
{
    // With no settings link, the document keeps the settings and word length itself, and a save
    // writes those.
    CTamborDoc plain;
    plain.SetSpiSettings(SpiSettings{4, 2, 0, 0, 0, 32, 0});
    plain.SetWordLength(32);
    ASSERT_TRUE(plain.OnSaveDocument(path("p.spi")));
    CTamborDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path("p.spi")));
    EXPECT_EQ(other.GetSpiSettings(), (SpiSettings{4, 2, 0, 0, 0, 32, 0}));
    EXPECT_EQ(other.GetWordLength(), 32);

    SpiSettings s;
    int n = 8;
    // OpenSpiFile fills the caller's settings and length with the file's values.
    ASSERT_TRUE(other.OpenSpiFile(path("p.spi"), &s, &n));
    EXPECT_EQ(s, (SpiSettings{4, 2, 0, 0, 0, 32, 0}));
    EXPECT_EQ(n, 32);
}
