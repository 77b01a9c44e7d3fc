// The widget-free pieces of the download and data RAM groups: image and list files, the
// download plan, the RAM read and its listing, and the start-pulse codes.

#include "DataRamListing.h"
#include "DownloadListFile.h"
#include "DownloadPlan.h"
#include "ImageFile.h"
#include "IstrelBuild.h"
#include "PallixBuild.h"
#include "QuarrowBuild.h"
#include "RamRead.h"
#include "StartPulseWidth.h"
#include "TestHelpers.h"
#include "TextLineReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace microcode;

namespace {
// Prints a QString between quotes, so a failed expectation on text shows the text itself.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Prints a listing line as its column, a colon and the quoted text.
inline void PrintTo(const DataRamListing::Line& line, std::ostream* os)
{
    *os << line.column << ": \"" << line.text.toStdString() << '"';
}

// Writes `bytes` as file `name` in `dir` and returns its path. QFile's WriteOnly mode truncates,
// so rows that reuse one name each replace the previous contents. The file is closed when `file`
// is destroyed, before the caller reads it. A failed open is recorded by EXPECT_TRUE, but the path
// is still returned.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}
} // namespace

// Each row gives a file's bytes, the status Read should give, the words it should add and the
// reported line. That line is 0 on success and the 1-based number of the bad line otherwise. A
// line shorter than 16 characters ends the read without error: empty, "01", or 15 digits before
// CR. A line of 16 or more characters that does not start with 16 binary digits is refused, as
// "hello world 12345" with its 17 characters shows.
TEST(ImageFile, ReadsWordsUpToTheFirstShortLine)
{
    QTemporaryDir dir;
    // A word is followed by 10000 characters of remark, then a second word. Both 0x0F0F and 0x0003
    // must come back, so the remark is passed over without ending the read or spoiling the next
    // line.
    const QByteArray longRemark = "0000111100001111 " + QByteArray(10000, 'x') + "\n0000000000000011\n";
    struct Row
    {
        const char* what;
        QByteArray bytes;
        ImageFile::Status status;
        std::vector<std::uint16_t> words;
        int line;
    } rows[] = {
        {"LF", "0000110000001010\n1111000011110000\n", ImageFile::Status::Ok, {0x0C0A, 0xF0F0}, 0},
        {"CR LF, no final line end", "0000110000001010\r\n0000000000000001", ImageFile::Status::Ok, {0x0C0A, 0x0001}, 0},
        {"byte-order mark", "\xEF\xBB\xBF" "0000000000000010\r\n", ImageFile::Status::Ok, {0x0002}, 0},
        {"third line empty", "0000000000000001\n0000000000000010\n\n0000000000000100\n", ImageFile::Status::Ok, {1, 2}, 0},
        {"two-character line ends it", "1111000011110000\n01\n0000000000000001\n", ImageFile::Status::Ok, {0xF0F0}, 0},
        {"15 characters and CR end it", "0000000000000001\r\n000000000000000\r\n0000000000000001\r\n", ImageFile::Status::Ok, {1}, 0},
        {"white space and a remark after the word", "0000000000000101  ; reset\n0000000000000110\t\n", ImageFile::Status::Ok, {5, 6}, 0},
        {"a line cut at its limit", longRemark, ImageFile::Status::Ok, {0x0F0F, 0x0003}, 0},
        {"empty file", "", ImageFile::Status::Ok, {}, 0},
        {"junk", "0000000000000001\nhello world 12345\n", ImageFile::Status::Invalid, {}, 2},
        {"leading blank", " 0000000000000001\n", ImageFile::Status::Invalid, {}, 1},
        {"seventeen digits", "0000000000000001\n0000000000000001\n00000000000000011\n", ImageFile::Status::Invalid, {}, 3},
        {"a digit 2", "0000000020000001\n", ImageFile::Status::Invalid, {}, 1},
        {"a mark inside", "0000000000000001\n\xEF\xBB\xBF" "0000000000000001\n", ImageFile::Status::Invalid, {}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = write(dir, QStringLiteral("image.txt"), r.bytes);
        std::vector<std::uint16_t> words = {0x7777};
        // A limit of 1024 is far above the word count of any row, so only the file's contents end
        // each read here.
        const ImageFile::Result result = ImageFile::Read(path, 1024, &words);
        EXPECT_EQ(result.status, r.status);
        EXPECT_EQ(result.line, r.line);
        // Appended to what was there; a refused file adds nothing.
        std::vector<std::uint16_t> expected = {0x7777};
        expected.insert(expected.end(), r.words.begin(), r.words.end());
        EXPECT_EQ(words, expected);
    }
}

TEST(ImageFile, StopsAtItsLimitAndOpensOnlyRegularFiles)
{
    QTemporaryDir dir;
    QByteArray many;
    // The lines alternate the words 0 and 1, each written as 16 digits with CR LF. There are 2000
    // of them, so a limit of 1024 stops mid-file.
    for (int i = 0; i < 2000; ++i)
        many += QByteArray::number(i % 2 ? 1 : 0).rightJustified(16, '0') + "\r\n";
    // A damaged line past the limit is never reached.
    many += "junk junk junk junk\r\n";
    const QString path = write(dir, QStringLiteral("big.txt"), many);
    std::vector<std::uint16_t> words;
    EXPECT_EQ(ImageFile::Read(path, 1024, &words).status, ImageFile::Status::Ok);
    EXPECT_EQ(words.size(), 1024u);
    words.clear();
    // A limit of zero reads nothing and still reports Ok.
    EXPECT_EQ(ImageFile::Read(path, 0, &words).status, ImageFile::Status::Ok);
    EXPECT_TRUE(words.empty());

    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // A folder, a missing file and an empty path are all refused as Unopenable.
    for (const QString& p : {dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("missing.txt")), QString()})
        EXPECT_EQ(ImageFile::Read(p, 10, &words).status, ImageFile::Status::Unopenable) << p.toStdString();
    // Both message texts put the path after the colon; the invalid-data text adds the line number
    // in parentheses.
    EXPECT_EQ(ImageFile::UnableToOpenText(QStringLiteral("/x/a.txt")), QStringLiteral("Unable to open file: /x/a.txt"));
    EXPECT_EQ(ImageFile::InvalidDataText(QStringLiteral("/x/a.txt"), 7), QStringLiteral("Invalid data in file: /x/a.txt (line 7)"));
}

// Load sets exactly the number of fields asked for, here 4, and replaces what the list held
// ("old"). A relative line is joined to the list file's folder and a full path is kept. An empty
// or absent line becomes the folder alone, and lines past the fourth are ignored.
TEST(DownloadListFile, LinesAreFullPathsOrLieInTheListsFolder)
{
    QTemporaryDir dir;
    // The prefix ends with '/', so "~cram2.txt" in the expected fields becomes "<dir>/cram2.txt".
    const QString prefix = dir.path() + QLatin1Char('/');
    struct Row
    {
        const char* what;
        QByteArray bytes;
        QStringList fields; // "~" stands for the list's folder
    } rows[] = {
        {"drive path, relative name, then nothing", "C:\\img\\cram1.txt\r\ncram2.txt\r\n",
         {"C:\\img\\cram1.txt", "~cram2.txt", "~", "~"}},
        {"LF, absolute, empty line", "/images/a.txt\n\nsub/b.txt\n", {"/images/a.txt", "~", "~sub/b.txt", "~"}},
        {"byte-order mark, more lines than fields", "\xEF\xBB\xBF" "a.txt\r\nb.txt\r\nc.txt\r\nd.txt\r\ne.txt\r\n",
         {"~a.txt", "~b.txt", "~c.txt", "~d.txt"}},
        {"empty file", "", {"~", "~", "~", "~"}},
        // Tabs, line ends and bytes of UTF-8 or Latin-1 (0x96 a Windows dash) are text.
        {"tab, UTF-8 and Latin-1 bytes", "a\tb.txt\r\nM\xC3\xBCller.txt\r\nx\x96y.txt\rz\xE4.txt\n",
         {"~a\tb.txt", QStringLiteral("~M\u00FCller.txt"), QStringLiteral("~x\u0096y.txt"), QStringLiteral("~z\u00E4.txt")}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = write(dir, QStringLiteral("list.txt"), r.bytes);
        QStringList fields = {QStringLiteral("old")};
        ASSERT_EQ(DownloadListFile::Load(path, 4, &fields), DownloadListFile::Status::Ok);
        QStringList expected = r.fields;
        for (QString& f : expected)
            f.replace(QLatin1Char('~'), prefix);
        EXPECT_EQ(fields, expected);
    }

    // Windows-made paths keep their backslash folder.
    EXPECT_EQ(DownloadListFile::FolderPrefix(QStringLiteral("D:\\lists\\a.txt")), QStringLiteral("D:\\lists\\"));
    // A bare name has no folder, so its prefix is empty.
    EXPECT_EQ(DownloadListFile::FolderPrefix(QStringLiteral("a.txt")), QString());
    // Resolve puts a relative name after the prefix as given, keeping the backslash folder.
    EXPECT_EQ(DownloadListFile::Resolve(QStringLiteral("cram2.txt"), QStringLiteral("D:\\lists\\")),
              QStringLiteral("D:\\lists\\cram2.txt"));

    // Nothing to open: the fields stay.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // A missing path and a folder both give Unopenable.
    for (const QString& p : {dir.filePath(QStringLiteral("missing.txt")), dir.filePath(QStringLiteral("folder"))}) {
        QStringList fields = {QStringLiteral("kept")};
        EXPECT_EQ(DownloadListFile::Load(p, 4, &fields), DownloadListFile::Status::Unopenable);
        EXPECT_EQ(fields, QStringList{QStringLiteral("kept")});
    }
}

// Every line of a list is a path, so only a file that cannot be text is refused: one with a
// control character other than tab and the line ends, wherever it stands.
TEST(DownloadListFile, AFileThatIsNotTextIsRefusedAndTheFieldsStay)
{
    QTemporaryDir dir;
    const QByteArray lines = "a.txt\r\nb.txt\r\n";
    // Byte arrays holding a NUL are built with an explicit length, since a QByteArray made from a
    // bare C string stops at its first NUL. Two rows put the bad byte where Load needs nothing for
    // its 4 fields: after five lines, and after one full TextLineReader chunk. So the whole file
    // is checked, not only the lines it keeps.
    const struct Row
    {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"NUL in a path", lines + QByteArray("c\0.txt\r\n", 8)},
        {"a program", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20)},
        {"an image", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"form feed", lines + "\f"},
        {"escape", "\x1B[1m" + lines},
        {"delete", lines + "d\x7F.txt"},
        {"after the lines the fields take", lines + "c\r\nd\r\ne\r\n\x01"},
        {"past the first piece read", lines + QByteArray(TextLineReader::kChunkBytes, 'x') + QByteArray(1, '\0')},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = write(dir, QStringLiteral("list.txt"), r.bytes);
        QStringList fields = {QStringLiteral("kept")};
        EXPECT_EQ(DownloadListFile::Load(path, 4, &fields), DownloadListFile::Status::NotText);
        EXPECT_EQ(fields, QStringList{QStringLiteral("kept")});
    }
}

// Save ends each field with CR LF, the last one too, and writes an empty field as an empty line.
TEST(DownloadListFile, SavesWithCrLfAndRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    const QStringList fields = {QStringLiteral("C:\\img\\cram1.txt"), QString(), dir.filePath(QStringLiteral("ram.txt")),
                                QStringLiteral("D:\\reg.txt")};
    ASSERT_TRUE(DownloadListFile::Save(path, fields));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ("C:\\img\\cram1.txt\r\n\r\n" + dir.filePath(QStringLiteral("ram.txt")) + "\r\nD:\\reg.txt\r\n").toUtf8());
    file.close();
    QStringList back;
    ASSERT_EQ(DownloadListFile::Load(path, 4, &back), DownloadListFile::Status::Ok);
    // Full paths come back as they were; the empty field comes back as the folder.
    EXPECT_EQ(back, (QStringList{fields[0], dir.path() + QLatin1Char('/'), fields[2], fields[3]}));

    // A save that cannot be made says why and leaves the old file whole.
    const QString blocker = write(dir, QStringLiteral("not-a-folder"), "x");
    QString error;
    EXPECT_FALSE(DownloadListFile::Save(blocker + QStringLiteral("/list.txt"), fields, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Items turns the list's fields and their checks into download items in list order. In this build
// 12 fields give 10 items, because the data RAM item takes three files, fields 3 to 5. Each
// register item then takes one field in turn: Main gets field 6, so CH3 Config Register, item 7,
// gets field 9 ("/f9").
TEST(DownloadPlan, ItemsFollowTheListAndTheirChecks)
{
    const MicrocodeBuild& pallix = pallix::Build();
    ASSERT_EQ(DownloadPlan::FieldCount(pallix), 12);
    ASSERT_EQ(int(pallix.microCodeForm.fields.size()), 12);
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << QStringLiteral("/f%1").arg(i);
    const auto all = DownloadPlan::Items(pallix, paths, std::vector<bool>(12, true), false);
    QStringList names;
    for (const DownloadItem& item : all)
        names << item.name;
    EXPECT_EQ(names, (QStringList{"Code Ram 1", "Code Ram 2", "Code Ram 3", "Data Ram", "Main Config Register",
                                  "CH1 Config Register", "CH2 Config Register", "CH3 Config Register",
                                  "IO Config Register", "Diagnosis Config Register"}));
    EXPECT_EQ(all[3].files, (QStringList{"/f3", "/f4", "/f5"}));
    EXPECT_EQ(all[2].codeWidthCommand, 0x28E1);
    EXPECT_EQ(all[2].selection, 4);
    EXPECT_EQ(all[7].firstRegister, 0x140);
    EXPECT_EQ(all[7].files, QStringList{"/f9"});

    // Only the first data RAM box counts; unchecked items are left out.
    std::vector<bool> some(12, false);
    // Fields 4 and 5 are the data RAM's second and third files. Checking them while field 3 stays
    // unchecked leaves the data RAM out, so only fields 1 and 11 give items.
    some[1] = some[4] = some[5] = some[11] = true;
    const auto few = DownloadPlan::Items(pallix, paths, some, false);
    ASSERT_EQ(few.size(), 2u);
    EXPECT_EQ(few[0].name, QStringLiteral("Code Ram 2"));
    EXPECT_EQ(few[1].name, QStringLiteral("Diagnosis Config Register"));

    const MicrocodeBuild& istrel = istrel::Build();
    ASSERT_EQ(DownloadPlan::FieldCount(istrel), 9);
    ASSERT_EQ(int(istrel.microCodeForm.fields.size()), 9);
    // Only field 7 is checked. Its item's maxLines depends on the last argument of Items and on
    // the build: 44 or 46 for the same build, and 53 for the last build used.
    std::vector<bool> io(9, false);
    io[7] = true;
    EXPECT_EQ(DownloadPlan::Items(istrel, paths, io, false).at(0).maxLines, 44);
    EXPECT_EQ(DownloadPlan::Items(istrel, paths, io, true).at(0).maxLines, 46);
    EXPECT_EQ(DownloadPlan::Items(quarrow::Build(), paths, io, true).at(0).maxLines, 53);
}

// A Frame pairs a value with its bit count, 32 or 16 here.
TEST(DownloadPlan, FramesOfEachKindOfItem)
{
    std::vector<std::uint16_t> words32(32), words73(73), words2 = {0xF0F0, 0x0001};
    for (std::size_t i = 0; i < words73.size(); ++i)
        words73[i] = std::uint16_t(i);
    const MicrocodeBuild& pallix = pallix::Build();
    std::vector<bool> checks(12, false);
    // Checks 0, 6 and 10 pick Code Ram 1, Main Config Register and IO Config Register as items 0,
    // 1 and 2.
    checks[0] = checks[6] = checks[10] = true;
    const auto items = DownloadPlan::Items(pallix, QStringList(12, QString()), checks, false);
    EXPECT_EQ(DownloadPlan::Prologue(pallix), (std::vector<Frame>{{0x7FE10100, 32}, {0x3521001F, 32}}));
    // The code RAM body is one 32-bit command and three 16-bit frames, then each word as a 16-bit
    // frame in file order.
    EXPECT_EQ(DownloadPlan::Body(items[0], words2),
              (std::vector<Frame>{{0x20E10002, 32}, {0x7FE1, 16}, {0x0001, 16}, {0x0000, 16}, {0xF0F0, 16}, {0x0001, 16}}));
    const auto main = DownloadPlan::Body(items[1], words32);
    // The counts fit one leading frame before each burst of at most 31 words. 32 words give 1 + 31
    // + 1 + 1 = 34 frames, with the second leading frame at index 32.
    ASSERT_EQ(main.size(), 34u);
    EXPECT_EQ(main[0], (Frame{0x341F, 16}));
    EXPECT_EQ(main[32], (Frame{0x37E1, 16}));
    const auto io = DownloadPlan::Body(items[2], words73);
    // 73 words give leading frames at 0, 32 and 64 and bursts of 31, 31 and 11 words, so 76
    // frames. The last frame carries word 72, whose value is 72.
    ASSERT_EQ(io.size(), 76u);
    EXPECT_EQ(io[0].value, 0x2A9Fu);
    EXPECT_EQ(io[32].value, 0x2E7Fu);
    EXPECT_EQ(io[64].value, 0x324Bu);
    EXPECT_EQ(io[75].value, 72u);
    // An empty register file sends no burst at all.
    EXPECT_TRUE(DownloadPlan::Body(items[1], {}).empty());

    // The flash-enable frames differ by build: three for one build, two for the other.
    EXPECT_EQ(DownloadPlan::EnableFlash(pallix),
              (std::vector<Frame>{{0x20010018, 32}, {0x24010018, 32}, {0x28010018, 32}}));
    EXPECT_EQ(DownloadPlan::EnableFlash(quarrow::Build()), (std::vector<Frame>{{0x20010018, 32}, {0x24010018, 32}}));
}

// A read of `words` words after `setUp` set-up frames (the second may fail), listed in columns
// of `perColumn` from column `firstColumn`.
RamRead makeRead(int setUp, int words, int perColumn = 64, int firstColumn = 0)
{
    std::vector<RamRead::SetUpFrame> frames;
    for (int i = 0; i < setUp; ++i)
        frames.push_back({{0x7F00u + std::uint32_t(i), 16}, i != 1});
    // The listing starts at column `firstColumn` and holds `perColumn` addresses per column.
    return RamRead(frames, words, DataRamListing(firstColumn, perColumn));
}

// The word frame `frame` of a read answers (set-up frames first, then one clock word a word).
std::uint16_t wordOf(int frame)
{
    // Adding the frame index gives each reply its own value; for example, frame 68 answers 0x0144.
    // A word listed at the wrong address then shows up as a mismatch.
    return std::uint16_t(0x0100 + frame);
}

// Plays the read's frames in turn: those in `missed` lose their reply, those in `unsent` are not
// sent, those in `cut` are answered cut short, every other is answered with wordOf(frame); at
// frame `stopAt`, once it is owed, the read is stopped with `why`. The lines the read gave.
std::vector<DataRamListing::Line> play(RamRead& read, const std::set<int>& missed, const std::set<int>& unsent = {},
                                       int stopAt = -1, RamRead::State why = RamRead::State::Stopped,
                                       const std::set<int>& cut = {})
{
    std::vector<DataRamListing::Line> lines;
    // `frame` counts every frame, set-up frames included, so the sets passed in number frames the
    // same way makeRead lays them out: set-up first, then one per word.
    for (int frame = 0; read.Next(); ++frame) {
        // Expect marks the frame as sent and its reply owed; until that reply is settled, Next
        // must give nothing.
        read.Expect();
        EXPECT_FALSE(read.Next()) << "one frame in flight at a time";
        if (frame == stopAt) {
            read.Stop(why);
            // After Stop, a reply to the frame still in flight is dropped and yields no line.
            EXPECT_FALSE(read.Answered(bitsOf(wordOf(frame), 16).data(), 16)) << "a reply after the stop is no line";
            break;
        }
        if (unsent.count(frame)) {
            // An unsent frame gets no reply call. Whether the read goes on depends on which frame
            // it was, as the stop tests show.
            read.Unsent();
            continue;
        }
        // Each reply call may return a line. Set-up frames give none, so only word frames add to
        // `lines`.
        const auto line = missed.count(frame) ? read.Missed()
                          : cut.count(frame)  ? read.CutShort()
                                              : read.Answered(bitsOf(wordOf(frame), 16).data(), 16);
        if (line)
            lines.push_back(*line);
    }
    return lines;
}

// The lines of words [0, count) of a read with `setUp` set-up frames, the words whose frames are
// in `missed` or `cut` marked.
std::vector<DataRamListing::Line> expectedLines(int setUp, int count, const std::set<int>& missed, int perColumn = 64,
                                                int firstColumn = 0, const std::set<int>& cut = {})
{
    const DataRamListing listing(firstColumn, perColumn);
    std::vector<DataRamListing::Line> lines;
    for (int word = 0; word < count; ++word) {
        // Word n is answered by frame setUp + n. Its line is built with the listing's own calls,
        // so the expected text matches only if each word lands at its own address.
        const int frame = setUp + word;
        lines.push_back(missed.count(frame) ? listing.NoReply(word)
                        : cut.count(frame)  ? listing.CutShort(word)
                                            : listing.Word(word, bitsOf(wordOf(frame), 16).data(), 16));
    }
    return lines;
}

TEST(RamRead, ListsEachWordAtTheAddressOfTheFrameItAnswers)
{
    // Addresses under 10 are padded to two digits (5 gives "05"), while larger ones are shown in
    // full (1022). The hex is the value in four digits.
    EXPECT_EQ(DataRamListing::Format(5, bitsOf(0x0C0A, 16).data(), 16), QStringLiteral("05 - 0000110000001010 0x0C0A"));
    EXPECT_EQ(DataRamListing::Format(1022, bitsOf(0xFFFF, 16).data(), 16), QStringLiteral("1022 - 1111111111111111 0xFFFF"));
    // Wider replies show every bit and the low 16 bits' value.
    EXPECT_EQ(DataRamListing::Format(0, bitsOf(0xAAA81234, 32).data(), 32),
              QStringLiteral("00 - 10101010101010000001001000110100 0x1234"));
    EXPECT_EQ(DataRamListing::MissingLine(7), QStringLiteral("07 - no reply"));
    // With columns of 64 from column 1, word 65 lies in column 1 + 65 / 64 = 2, at row 65 % 64 =
    // 1, shown as "01". Likewise, word 130 from column 0 goes to column 2, row 2.
    EXPECT_EQ(DataRamListing(1, 64).NoReply(65), (DataRamListing::Line{2, QStringLiteral("01 - no reply")}));
    EXPECT_EQ(DataRamListing(0, 64).CutShort(130), (DataRamListing::Line{2, QStringLiteral("02 - reply cut short")}));

    // Set-up frames: their replies are skipped; one that may fail and was not sent owes nothing,
    // one whose reply never came counts as missing. Words: each reply is the word of the frame
    // just sent; one that did not come leaves its own address marked and moves no other word.
    RamRead read = makeRead(3, 130);
    // Before any Expect nothing is owed, so a stray reply is ignored.
    EXPECT_FALSE(read.Answered(bitsOf(1, 16).data(), 16)) << "nothing is owed before the first frame";
    // Frame 2 is the third set-up frame and frame 68 answers word 65; frame 1 goes unsent.
    const std::set<int> missed = {2, 3 + 65};
    EXPECT_EQ(play(read, missed, {1}), expectedLines(3, 130, missed));
    EXPECT_EQ(read.GetState(), RamRead::State::Complete);
    // 3 + 130 frames, less the unsent one, give 132. The two missing replies are set-up frame 2
    // and word 65, so one word is missing and 129 are read. The notice counts replies against
    // frames sent.
    EXPECT_EQ(read.Frames(), 132);
    EXPECT_EQ(read.Missing(), 2);
    EXPECT_EQ(read.MissingWords(), 1);
    EXPECT_EQ(read.WordsRead(), 129);
    EXPECT_EQ(read.Notice(), QStringLiteral("The read is not complete: 2 of its 132 replies were missing. The addresses "
                                            "whose word did not come show \"no reply\"."));
    EXPECT_FALSE(read.EndLine());
    // Over: nothing more goes out or is listed.
    EXPECT_FALSE(read.Next());
    read.Expect();
    EXPECT_FALSE(read.Answered(bitsOf(1, 16).data(), 16));
    EXPECT_FALSE(read.Missed());
    EXPECT_FALSE(read.CutShort());

    // A code RAM into the second column, every reply there: nothing to tell.
    RamRead code = makeRead(6, 1023, 1023, 1);
    EXPECT_EQ(play(code, {}), expectedLines(6, 1023, {}, 1023, 1));
    EXPECT_TRUE(code.Notice().isEmpty());
    // This 1023-word read shows address 1022 as "0x3FE", while a 128-word read shows address 5 as
    // "0x05".
    EXPECT_EQ(code.Address(1022), QStringLiteral("0x3FE"));
    EXPECT_EQ(makeRead(5, 128).Address(5), QStringLiteral("0x05"));
}

// Only replies that do not come count towards "stopped answering": one that comes cut short is
// an answer, marks its own address and breaks the row.
TEST(RamRead, GivesUpOnlyWhenThreeRepliesInARowDoNotCome)
{
    // Each row gives the frames whose reply is lost and those answered cut short, then the
    // expected end state, frames sent, words listed and notice. Three misses in a row stop the
    // read even when set-up frames are among them. In "from the set-up on", frames 3, 4 and 5 are
    // the last two set-up frames and word 0, so one line is listed.
    struct Row
    {
        const char* what;
        int setUp, words;
        std::set<int> missed, cut;
        RamRead::State state;
        int frames; // sent
        int listed; // words listed
        const char* notice;
    } rows[] = {
        {"three words", 3, 192, {13, 14, 15}, {}, RamRead::State::Unanswered, 16, 13,
         "The dongle stopped answering at address 0x0A: 10 of the 192 words were read."},
        {"two, an answer, two", 3, 192, {13, 14, 16, 17}, {}, RamRead::State::Complete, 195, 192,
         "The read is not complete: 4 of its 195 replies were missing. The addresses whose word did not come show \"no reply\"."},
        {"from the set-up on", 5, 128, {3, 4, 5}, {}, RamRead::State::Unanswered, 6, 1,
         "The dongle stopped answering at address 0x00: 0 of the 128 words were read."},
        {"a code RAM", 6, 1023, {506, 507, 508}, {}, RamRead::State::Unanswered, 509, 503,
         "The dongle stopped answering at address 0x1F4: 500 of the 1023 words were read."},
        {"the last three", 3, 192, {192, 193, 194}, {}, RamRead::State::Unanswered, 195, 192,
         "The dongle stopped answering at address 0xBD: 189 of the 192 words were read."},
        {"three cut short in a row, five in all", 3, 192, {}, {13, 14, 15, 50, 194}, RamRead::State::Complete, 195, 192,
         "The read is not complete: 5 of its 195 replies came cut short. The addresses whose reply came cut short show "
         "\"reply cut short\"."},
        {"the set-up cut short", 5, 128, {}, {0, 1, 2, 3, 4}, RamRead::State::Complete, 133, 128,
         "The read is not complete: 5 of its 133 replies came cut short."},
        {"missing and cut short taking turns", 3, 192, {20, 21, 23, 24, 26, 27}, {22, 25, 28, 29, 30},
         RamRead::State::Complete, 195, 192,
         "The read is not complete: 6 of its 195 replies were missing, 5 came cut short. The addresses whose word did not "
         "come show \"no reply\". The addresses whose reply came cut short show \"reply cut short\"."},
        {"cut short, then three missing", 3, 192, {41, 42, 43}, {38, 39, 40}, RamRead::State::Unanswered, 44, 41,
         "The dongle stopped answering at address 0x26: 35 of the 192 words were read."},
    };
    // In "three words", frames 13 to 15 carry words 10 to 12. The read sends 16 frames, lists 13
    // words with the last three marked, and reports address 0x0A with 10 read. In "cut short, then
    // three missing", words 35 to 37 come cut short and 38 to 40 never come. The result is 0x26
    // with 35 read: cut-short words are not counted as read and do not start the row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Reads of more than 192 words are listed in one column; the others use columns of 64.
        const int perColumn = r.words > 192 ? r.words : 64;
        RamRead read = makeRead(r.setUp, r.words, perColumn);
        const auto lines = play(read, r.missed, {}, -1, RamRead::State::Stopped, r.cut);
        EXPECT_EQ(read.GetState(), r.state);
        EXPECT_EQ(read.Frames(), r.frames);
        EXPECT_EQ(lines, expectedLines(r.setUp, r.listed, r.missed, perColumn, 0, r.cut));
        EXPECT_EQ(read.Notice(), QString::fromLatin1(r.notice));
        EXPECT_FALSE(read.EndLine());
    }
}

TEST(RamRead, AReadStoppedOrNotSentEndsWhereItWas)
{
    using State = RamRead::State;
    struct Row
    {
        const char* what;
        int setUp, words, perColumn, firstColumn;
        std::set<int> missed, unsent;
        int stopAt;
        State why;
        State state;
        int listed;
        std::optional<DataRamListing::Line> endLine;
    } rows[] = {
        {"Esc at word 70", 3, 192, 64, 0, {}, {}, 3 + 70, State::Stopped, State::Stopped, 70,
         DataRamListing::Line{1, "The read was stopped at address 0x46: 70 of the 192 words were read."}},
        {"hidden during the set-up", 5, 128, 64, 0, {}, {}, 1, State::Hidden, State::Hidden, 0,
         DataRamListing::Line{0, "The read stopped at address 0x00 when its view was hidden: 0 of the 128 words were read."}},
        {"Esc in code RAM 2, a word missing before", 6, 1023, 1023, 1, {6 + 5}, {}, 6 + 1000, State::Stopped,
         State::Stopped, 1000, DataRamListing::Line{1, "The read was stopped at address 0x3E8: 999 of the 1023 words were read."}},
        {"a set-up frame not sent", 3, 192, 64, 0, {}, {2}, -1, State::Stopped, State::SendFailed, 0, std::nullopt},
        {"a word's frame not sent", 3, 192, 64, 0, {}, {3 + 5}, -1, State::Stopped, State::SendFailed, 5, std::nullopt},
    };
    // stopAt is a frame index, so 3 + 70 stops before word 70 is answered. That leaves 70 lines
    // listed and an end line in column 70 / 64 = 1. In the code RAM row word 5 is missing, so 1000
    // words are listed but only 999 read.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RamRead read = makeRead(r.setUp, r.words, r.perColumn, r.firstColumn);
        // An unsent set-up frame other than frame 1, or an unsent word frame, ends the read as
        // SendFailed. It keeps the lines so far and gives no end line.
        EXPECT_EQ(play(read, r.missed, r.unsent, r.stopAt, r.why), expectedLines(r.setUp, r.listed, r.missed, r.perColumn, r.firstColumn));
        EXPECT_EQ(read.GetState(), r.state);
        EXPECT_FALSE(read.Next());
        EXPECT_EQ(read.EndLine(), r.endLine);
        EXPECT_TRUE(read.Notice().isEmpty()) << "a stop or a failed send is no message";
    }

    // Once over, a read is not stopped any more.
    RamRead read = makeRead(3, 2);
    play(read, {});
    read.Stop(State::Hidden);
    EXPECT_EQ(read.GetState(), State::Complete);
    EXPECT_FALSE(read.EndLine());
}

// Code takes either the text or the index. By text, "Off" gives 0, whole numbers give themselves,
// and "0.2" and "0.5" give 102 and 105. In the index rows the text and index name the same choice,
// so "10" at index 10 gives 10.
TEST(StartPulseWidth, CodesByTextOrIndex)
{
    struct Row
    {
        bool byText;
        const char* text;
        int index;
        int code;
    } rows[] = {
        {true, "Off", 0, 0}, {true, "0.2", 1, 102}, {true, "0.5", 2, 105}, {true, "1", 3, 1},
        {true, "20", 13, 20}, {true, "50", 14, 50}, {false, "Off", 0, 0}, {false, "10", 10, 10},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StartPulseWidth::Code(r.byText, QLatin1String(r.text), r.index), r.code) << r.text;
}
