// The microcode group of the three builds with a simulated chip: downloads of every image kind,
// the frames they put on the wire, how failures end a download, the list file, the pins and the
// start pulse.

#include "MicrocodeTestSupport.h"

#include "CDownloadPanel.h"
#include "CIstrelMicroCode.h"
#include "CPallixMicroCode.h"
#include "CQuarrowMicroCode.h"
#include "MicrocodeDownloader.h"
#include "PallixBuild.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <map>

using microcode::MicrocodeDownloader;

namespace {
// Makes failed expectations print a QString as its text inside quotes, so status lines and notes
// can be read in the failure output.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Prints a frame as hex value, slash, decimal bit count; for example {0x7FE10100, 32} prints as
// 0x7fe10100/32. std::dec is restored before the bit count, so the count is not shown in hex.
inline void PrintTo(const ChipHost::Frame& f, std::ostream* os) { *os << std::hex << "0x" << f.value << "/" << std::dec << f.bits; }

// The download group's panel, reached through the view. qobject_cast yields null when the panel is
// not a CDownloadPanel, so each test that uses it opens a microcode view.
CDownloadPanel* panelOf(CMicrocodeBaseView* view)
{
    return qobject_cast<CDownloadPanel*>(view->Panel());
}

// Ids of a build's download list, in list order, and of Download All.
struct Ids
{
    // Line i of the download list is fields[i] with its box checks[i]. prepare indexes checks by
    // the field's position, so both vectors need the same length.
    std::vector<int> fields;
    std::vector<int> checks;
    int downloadAll;
};
const Ids kPallix{{1040, 1041, 1049, 1046, 1047, 1055, 1043, 1044, 1045, 1051, 1048, 1050},
                  {1056, 1057, 1065, 1061, 1062, 1068, 1058, 1059, 1060, 1066, 1063, 1067}, 1042};
// Quarrow and Istrel share this nine-line layout and Download All button. Their lines are
// addressed by the same indices in every two-channel row.
const Ids kTwoChannel{{1041, 1043, 1048, 1049, 1045, 1046, 1047, 1050, 1052},
                      {1058, 1059, 1063, 1064, 1060, 1061, 1062, 1065, 1069}, 1044};

// Types the paths into the fields and ticks exactly the boxes of the given lines.
void prepare(QWidget* view, const Ids& ids, const std::map<int, QString>& lines)
{
    // Every line is set, not only the given ones. An unlisted line gets an empty field and an
    // unticked box. A line given with an empty string is ticked with an empty field, which is how
    // the "a field left empty" row reaches the panel.
    for (std::size_t i = 0; i < ids.fields.size(); ++i) {
        const auto it = lines.find(int(i));
        child<QLineEdit>(view, ids.fields[i])->setText(it == lines.end() ? QString() : it->second);
        child<QCheckBox>(view, ids.checks[i])->setChecked(it != lines.end());
    }
}

// Collects the lines of a list widget in order. There is no null check, so the id must name an
// existing QListWidget.
QStringList status(QWidget* view, int id)
{
    QStringList lines;
    auto* list = child<QListWidget>(view, id);
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

using Frames = std::vector<ChipHost::Frame>;

// The frames of an item: its 32-bit prologue, then for each burst its command word and its
// share of `data`.
Frames planned(std::vector<std::uint32_t> frames32, const std::vector<std::pair<std::uint16_t, int>>& bursts,
               const std::vector<std::uint16_t>& data)
{
    // Example: planned({A, B, C}, {{0x7FE1, 1}, {0x0000, 2}}, {1, 0xF0F0, 1}) gives A/32, B/32,
    // C/32, 0x7FE1/16, 0x0001/16, 0x0000/16, 0xF0F0/16, 0x0001/16. data.at throws if the bursts
    // ask for more words than data holds. Words left over after the last burst are not planned.
    Frames out;
    for (std::uint32_t f : frames32)
        out.push_back({f, 32});
    std::size_t next = 0;
    for (const auto& [command, n] : bursts) {
        out.push_back({command, 16});
        for (int i = 0; i < n; ++i)
            out.push_back({data.at(next++), 16});
    }
    return out;
}

// Concatenates two plans. a is taken by value, so the caller's frames are not changed.
Frames join(Frames a, const Frames& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

class MicrocodeDownload : public MicrocodeChipViews
{
};

// A full Download All per build, with every list line filled. The check is what the chip ends up
// holding (code RAMs, data RAM, registers), not the frames.
TEST_F(MicrocodeDownload, EveryImageOfEveryBuildLandsInTheChip)
{
    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeDownload::*make)(MicrocodeChip*);
        MicrocodeChip::Variant variant;
        const Ids* ids;
        std::vector<int> codeRamLines;
        std::vector<int> dataRamLines;
        // Each build's register map: the main file's first register and line count, the SPI
        // configuration register inside it, the lines per channel file, and the first register and
        // line count of the IO and diagnosis files.
        int mainFirst, mainLines, spiConfigRegister, channelLines, ioFirst, ioLines, diagFirst, diagLines;
    } rows[] = {
        {"Pallix", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix, {1023, 5, 300},
         {64, 100, 28}, 0x1A0, 32, 0x1A9, 20, 0x154, 73, 0x1C0, 64},
        {"Quarrow", &MicrocodeDownload::open<CQuarrowMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel, {7, 1023},
         {64, 64}, 0x1C0, 31, 0x1C8, 19, 0x180, 53, 0x140, 44},
        {"Istrel", &MicrocodeDownload::open<CIstrelMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel, {1, 2},
         {1, 0}, 0x1C0, 31, 0x1C8, 19, 0x180, 44, 0x140, 44},
    };
    // A fresh chip and view per build, so registers and RAM written by one row cannot satisfy the
    // next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MicrocodeChip chip(r.variant);
        auto view = (this->*r.make)(&chip);
        notes.clear();
        std::map<int, QString> lines;
        std::vector<std::vector<std::uint16_t>> codeRams;
        int line = 0;
        for (int n : r.codeRamLines) {
            // Each code RAM image is seeded with its line + 1, so the images differ. A word
            // landing in the wrong code RAM then fails the comparison.
            codeRams.push_back(words(n, std::uint16_t(line + 1)));
            lines[line] = image(QStringLiteral("cram%1.txt").arg(line), codeRams.back());
            ++line;
        }
        std::vector<std::uint16_t> dataRam;
        // The data RAM lines are concatenated in list order; the chip's data RAM is compared
        // against that joined sequence. Istrel's second file is empty (0 words).
        for (int n : r.dataRamLines) {
            const auto part = words(n, std::uint16_t(line + 1));
            dataRam.insert(dataRam.end(), part.begin(), part.end());
            lines[line] = image(QStringLiteral("dram%1.txt").arg(line), part);
            ++line;
        }
        // The SPI configuration register lies in the main file; the file holds the value every
        // item's prologue writes there.
        auto main = words(r.mainLines, 99);
        // The SPI register's offset into the main file: for Pallix 0x1A9 - 0x1A0 = 9, so main[9] =
        // 0x001F. This keeps the final register check true whether the prologue's write or the
        // file's write lands last.
        main[std::size_t(r.spiConfigRegister - r.mainFirst)] = 0x001F;
        lines[line++] = image(QStringLiteral("main.txt"), main);
        std::vector<std::vector<std::uint16_t>> channels;
        // One channel file per code RAM line: three for Pallix, two for the two-channel builds.
        // Seeds 200 + c keep them apart.
        for (std::size_t c = 0; c < r.codeRamLines.size(); ++c) {
            channels.push_back(words(r.channelLines, std::uint16_t(200 + c)));
            lines[line++] = image(QStringLiteral("ch%1.txt").arg(c), channels.back());
        }
        const auto io = words(r.ioLines, 300);
        lines[line++] = image(QStringLiteral("io.txt"), io);
        const auto diag = words(r.diagLines, 400);
        lines[line++] = image(QStringLiteral("diag.txt"), diag);
        // The hidden data RAM boxes are ticked too, as the view starts.
        prepare(view.get(), *r.ids, lines);
        click(view.get(), r.ids->downloadAll);

        EXPECT_EQ(notes.texts(), QStringList{MicrocodeDownloader::kComplete});
        // The status list is the view's first QListWidget, with its id taken from its objectName.
        // The test does not hard-code it per build.
        const QStringList done = status(view.get(), view.get()->findChildren<QListWidget*>().front()->objectName().toInt());
        // One "complete" line per code RAM and one per channel, plus data RAM, main, IO and
        // diagnosis. For Pallix that is 3 * 2 + 4 = 10. All data RAM files together give a single
        // line.
        EXPECT_EQ(done.size(), int(r.codeRamLines.size()) * 2 + 4);
        for (const QString& l : done)
            EXPECT_TRUE(l.endsWith(QStringLiteral(" download complete"))) << l.toStdString();
        for (std::size_t n = 0; n < codeRams.size(); ++n) {
            const auto ram = chip.CodeRam(int(n) + 1);
            EXPECT_TRUE(std::equal(codeRams[n].begin(), codeRams[n].end(), ram.begin())) << "code RAM " << n + 1;
        }
        const auto ram = chip.DataRam();
        EXPECT_TRUE(std::equal(dataRam.begin(), dataRam.end(), ram.begin()));
        const auto registersEqual = [&](int first, const std::vector<std::uint16_t>& file) {
            for (std::size_t i = 0; i < file.size(); ++i)
                if (chip.Register(first + int(i)) != file[i])
                    return false;
            return true;
        };
        EXPECT_TRUE(registersEqual(r.mainFirst, main));
        for (std::size_t c = 0; c < channels.size(); ++c)
            EXPECT_TRUE(registersEqual(0x100 + 0x20 * int(c), channels[c])) << "channel " << c + 1;
        EXPECT_TRUE(registersEqual(r.ioFirst, io));
        EXPECT_TRUE(registersEqual(r.diagFirst, diag));
        // After a clean run the view raised no SPI error and waits for no reply, so every frame's
        // answer was taken.
        EXPECT_FALSE(view->property("spiError").toBool());
        EXPECT_EQ(view->OutstandingReplies(), 0);
    }
}

// Each row gives exact frame plans and checks them against the chip's own log, so frame order,
// widths and burst splits all count. The counted bursts here carry at most 31 words: 73 IO words
// go as 31 + 31 + 11.
TEST_F(MicrocodeDownload, WorkedFramePlansMatchTheChipsLog)
{
    const auto w2 = std::vector<std::uint16_t>{0xF0F0, 0x0001};
    const auto w20 = words(20, 1), w32 = words(32, 2), w73 = words(73, 3), w53 = words(53, 4), w44 = words(44, 5),
               w46 = words(46, 6), w64a = words(64, 7), w64b = words(64, 8), w65 = words(65, 9);
    std::vector<std::uint16_t> w128 = w64a;
    w128.insert(w128.end(), w64b.begin(), w64b.end());
    // The 32-bit prologue every Pallix or two-channel item starts with, page select then SPI
    // configuration.
    const std::vector<std::uint32_t> pallix = {0x7FE10100, 0x3521001F}, two = {0x7FE10004, 0x3901001F};
    const QString tooLarge = QStringLiteral("The file for %1 is too large and will not be downloaded.");

    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeDownload::*make)(MicrocodeChip*);
        MicrocodeChip::Variant variant;
        const Ids* ids;
        // Images keyed by list line; prepare ticks only these lines, so each row downloads just
        // its items.
        std::map<int, std::vector<std::uint16_t>> images; // by list line
        // When set, the row writes an empty Corvane.txt on drive C before opening the view. With
        // it, Istrel takes a 46-word IO file as 31 + 15. Without it, the same file is refused as
        // too large.
        bool corvane;
        Frames frames;
        QStringList status;
        // The single note the download ends with: kComplete, or the failure kind that won.
        QString final;
    } rows[] = {
        {"Pallix code RAM 1", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix, {{0, w2}}, false,
         planned({0x7FE10100, 0x3521001F, 0x20E10002}, {{0x7FE1, 1}, {0x0000, 2}}, {0x0001, 0xF0F0, 0x0001}),
         {"Code Ram 1 download complete"}, MicrocodeDownloader::kComplete},
        {"Pallix main of 32", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix, {{6, w32}}, false,
         planned(pallix, {{0x341F, 31}, {0x37E1, 1}}, w32), {"Main Config Register download complete"},
         MicrocodeDownloader::kComplete},
        {"Pallix IO of 73", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix, {{10, w73}}, false,
         planned(pallix, {{0x2A9F, 31}, {0x2E7F, 31}, {0x324B, 11}}, w73), {"IO Config Register download complete"},
         MicrocodeDownloader::kComplete},
        {"Pallix channels", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix,
         {{7, w20}, {8, w20}, {9, w20}}, false,
         join(join(planned(pallix, {{0x2014, 20}}, w20), planned(pallix, {{0x2414, 20}}, w20)), planned(pallix, {{0x2814, 20}}, w20)),
         {"CH1 Config Register download complete", "CH2 Config Register download complete",
          "CH3 Config Register download complete"},
         MicrocodeDownloader::kComplete},
        {"Pallix empty main", &MicrocodeDownload::open<CPallixMicroCode>, MicrocodeChip::Pallix(), &kPallix, {{6, {}}}, false,
         planned(pallix, {}, {}), {"Main Config Register download complete"}, MicrocodeDownloader::kComplete},
        {"Quarrow data RAM 64 + 64", &MicrocodeDownload::open<CQuarrowMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{2, w64a}, {3, w64b}}, false,
         join(planned(two, {{0x7FE1, 1}}, {0x0004}), planned({}, {{0x0000, 128}}, w128)), {"Data Ram download complete"},
         MicrocodeDownloader::kComplete},
        {"Quarrow data RAM 65 + 64", &MicrocodeDownload::open<CQuarrowMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{2, w65}, {3, w64b}}, false, planned(two, {}, {}), {tooLarge.arg("Data Ram")}, MicrocodeDownloader::kReadFailure},
        {"Quarrow IO of 53", &MicrocodeDownload::open<CQuarrowMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{7, w53}}, false, planned(two, {{0x301F, 31}, {0x33F6, 22}}, w53), {"IO Config Register download complete"},
         MicrocodeDownloader::kComplete},
        {"Quarrow diagnosis of 44", &MicrocodeDownload::open<CQuarrowMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{8, w44}}, false, planned(two, {{0x281F, 31}, {0x2BED, 13}}, w44),
         {"Diagnosis Config Register download complete"}, MicrocodeDownloader::kComplete},
        {"Istrel diagnosis of 44", &MicrocodeDownload::open<CIstrelMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{8, w44}}, false, planned(two, {{0x281F, 31}, {0x2BED, 13}}, w44),
         {"Diagnosis Config Register download complete"}, MicrocodeDownloader::kComplete},
        {"Istrel IO of 46 as Corvane", &MicrocodeDownload::open<CIstrelMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{7, w46}}, true, planned(two, {{0x301F, 31}, {0x33EF, 15}}, w46), {"IO Config Register download complete"},
         MicrocodeDownloader::kComplete},
        {"Istrel IO of 46", &MicrocodeDownload::open<CIstrelMicroCode>, MicrocodeChip::TwoChannel(), &kTwoChannel,
         {{7, w46}}, false, planned(two, {}, {}), {tooLarge.arg("IO Config Register")}, MicrocodeDownloader::kReadFailure},
    };
    // Each row opens a fresh chip and view, so the log holds only this row's frames.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The file is removed unless the row wants it, so a Corvane row cannot change the rows
        // after it.
        QFile corvane(TestEnvironment::driveC() + QStringLiteral("/Corvane.txt"));
        if (r.corvane)
            ASSERT_TRUE(corvane.open(QIODevice::WriteOnly));
        else
            corvane.remove();
        MicrocodeChip chip(r.variant);
        auto view = (this->*r.make)(&chip);
        notes.clear();
        std::map<int, QString> lines;
        for (const auto& [line, data] : r.images)
            lines[line] = image(QStringLiteral("image%1.txt").arg(line), data);
        prepare(view.get(), *r.ids, lines);
        click(view.get(), r.ids->downloadAll);
        // chipFrames reads the chip's log rather than ChipHost::Frames. The plan is checked
        // against what the chip actually received.
        EXPECT_EQ(chipFrames(chip), r.frames);
        EXPECT_EQ(panelOf(view.get())->StatusLines(), r.status);
        EXPECT_EQ(notes.texts(), QStringList{r.final});
    }
    // The code width of a code RAM is its line count.
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto view = open<CPallixMicroCode>(&chip);
    prepare(view.get(), kPallix, {{2, image(QStringLiteral("c3.txt"), words(300, 1))}});
    click(view.get(), kPallix.downloadAll);
    EXPECT_EQ(chip.Register(0x147), 300);
}

// Every row runs Pallix and checks the status lines, the single final note, and that the result is
// not a success. Some rows also check how many frames were tried.
TEST_F(MicrocodeDownload, FailuresEndTheDownloadWithTheirStatusAndText)
{
    // Never created, so opening it fails and its item reports "Unable to open file".
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    const QString cram1 = image(QStringLiteral("cram1.txt"), words(10, 1));
    const QString cram3 = image(QStringLiteral("cram3.txt"), words(10, 2));
    const QString main = image(QStringLiteral("main.txt"), words(32, 3));
    const QString diag = image(QStringLiteral("diag.txt"), words(64, 4));
    const QString big = image(QStringLiteral("big.txt"), words(65, 5));
    const QString junk = file(QStringLiteral("junk.txt"), "0000000000000001\r\n0000000000000001\r\n00000000000000xx\r\n");
    using Faults = std::function<void(CMicrocodeBaseView*)>;
    const Faults none = [](CMicrocodeBaseView*) {};
    struct Row
    {
        const char* what;
        std::map<int, QString> lines;
        Faults faults;
        QStringList status;
        QString final;
        // Counts sends tried, failed ones included. Example: code RAM 1 is 6 set-up frames plus 10
        // words = 16, so 16 means nothing of the main item was tried.
        int mostFrames; // frames tried at most (nothing after a failed item); 0: not checked
    } rows[] = {
        {"unreadable file", {{1, missing}, {2, cram3}}, none,
         {"Unable to open file: " + missing, "Code Ram 3 download complete"}, MicrocodeDownloader::kReadFailure, 0},
        // A field left empty, or holding only the folder that an empty line of a loaded list
        // gives: the item is named and nothing is opened.
        {"data RAM with only its first file", {{3, cram1}, {6, main}}, none,
         {"No file was given for Data Ram (file 2 of 3).", "Main Config Register download complete"},
         MicrocodeDownloader::kReadFailure, 0},
        {"a field holding the list's folder", {{0, folder.path() + QLatin1Char('/')}, {2, cram3}}, none,
         {"No file was given for Code Ram 1.", "Code Ram 3 download complete"}, MicrocodeDownloader::kReadFailure, 0},
        {"a field left empty", {{0, QString()}, {6, main}}, none,
         {"No file was given for Code Ram 1.", "Main Config Register download complete"},
         MicrocodeDownloader::kReadFailure, 0},
        {"damaged file", {{0, junk}, {6, main}}, none,
         {"Invalid data in file: " + junk + " (line 3)", "Main Config Register download complete"},
         MicrocodeDownloader::kReadFailure, 0},
        {"last file too large", {{6, main}, {11, big}}, none,
         {"Main Config Register download complete",
          "The file for Diagnosis Config Register is too large and will not be downloaded."},
         MicrocodeDownloader::kReadFailure, 0},
        // Code RAM 1: page select, SPI configuration, code width, 0x7FE1, page, stream command,
        // then its ten words from frame 6.
        {"page select not sent", {{0, cram1}, {6, main}}, [](CMicrocodeBaseView*) { ChipHost::FailSend(0); }, {},
         MicrocodeDownloader::kSpiWriteError, 1},
        {"data word not sent", {{0, cram1}, {6, main}}, [](CMicrocodeBaseView*) { ChipHost::FailSend(9); }, {},
         MicrocodeDownloader::kSpiWriteError, 10},
        {"wrong reply in the middle, then a status packet and a record", {{0, cram1}, {6, main}},
         [](CMicrocodeBaseView* v) {
             // Frame 8 is the third of code RAM 1's ten words, which start at frame 6. Its ack is
             // replaced by 0, so the item reports an error.
             ChipHost::CorruptReply(8, 0x0000);
             // Neither is a reply, so neither can clear the error.
             ChipHost::SetOnFrame([v](int frame) {
                 // Delivered while the error is pending; the row expects the error to survive
                 // both.
                 if (frame == 9) {
                     deliverStatusPacket(v, 2, 0);
                     DeliverCountZero(v);
                 }
             });
         },
         {"Code Ram 1 download error"}, MicrocodeDownloader::kSpiWriteError, 16},
        // A reply that never came is named as such, and the item after it is skipped.
        {"missing reply", {{0, cram1}, {6, main}}, [](CMicrocodeBaseView*) { ChipHost::DropReply(5); },
         {"Code Ram 1 download error: 1 of its 16 replies did not come"}, MicrocodeDownloader::kRepliesMissing, 16},
        // Main: 2 + 32 + 2 frames; the diagnosis file's last word is frame 36 + 2 + 64 + 3 - 1.
        {"last item answers wrongly", {{6, main}, {11, diag}}, [](CMicrocodeBaseView*) { ChipHost::CorruptReply(104, 0xAAA0); },
         {"Main Config Register download complete", "Diagnosis Config Register download error"},
         MicrocodeDownloader::kSpiWriteError, 105},
        {"a read failure wins", {{0, cram1}, {1, missing}, {6, main}}, [](CMicrocodeBaseView*) { ChipHost::CorruptReply(7, 0xAAA9); },
         {"Code Ram 1 download error", "Unable to open file: " + missing}, MicrocodeDownloader::kReadFailure, 16},
    };
    // Same build every row; only the list, the faults and the expectations change.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MicrocodeChip chip(MicrocodeChip::Pallix());
        auto view = open<CPallixMicroCode>(&chip);
        CMicrocodeBaseView* v = view.get();
        notes.clear();
        prepare(v, kPallix, r.lines);
        // Faults are armed after the fields are set and before the click. Frame numbers then count
        // from the download's first frame.
        r.faults(v);
        click(v, kPallix.downloadAll);
        EXPECT_EQ(panelOf(v)->StatusLines(), r.status);
        EXPECT_EQ(notes.texts(), QStringList{r.final});
        EXPECT_FALSE(panelOf(v)->LastResult().Succeeded());
        if (r.mostFrames) {
            // Checked only where the row names a count; the 0 rows leave Attempts free.
            EXPECT_EQ(ChipHost::Attempts(), r.mostFrames);
        }
        // Even a failed or cut-short download leaves no reply owed.
        EXPECT_EQ(v->OutstandingReplies(), 0);
    }
}

// Runs the Reset Download Enable button twice, once clean and once with a wrong ack. The pin and
// pause sequence is the same both times; only the final flash frames differ.
TEST_F(MicrocodeDownload, ResetDownloadEnableStartsTheChipOnlyAfterASuccess)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        MicrocodeChip chip(MicrocodeChip::TwoChannel());
        auto view = open<CQuarrowMicroCode>(&chip);
        std::vector<int> pauses;
        // The pause is replaced by a recorder, so the test waits for nothing real and can check
        // the three 100 ms steps.
        panelOf(view.get())->SetPause([&](int ms) { pauses.push_back(ms); });
        Outputs().clear();
        notes.clear();
        prepare(view.get(), kTwoChannel, {{4, image(QStringLiteral("main.txt"), words(31, 1))}});
        // For the two-channel main item, frames 0 and 1 are the prologue, 2 the burst command, and
        // 3 onward the words. Frame 5 is the third word.
        if (fail)
            ChipHost::CorruptReply(5, 0x1234);
        click(view.get(), 1081);

        // RESETB low, high, then DRVEN high; each call carries every output.
        EXPECT_EQ(Outputs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 2}, {2, 2}, {3, 1}}));
        EXPECT_EQ(pauses, (std::vector<int>{100, 100, 100}));
        const Frames flash = {{0x20010018, 32}, {0x24010018, 32}};
        const Frames sent = ChipHost::Frames();
        ASSERT_GE(sent.size(), 2u);
        // The last two frames sent; on success they are the flash enable for both channels.
        const Frames tail(sent.end() - 2, sent.end());
        if (fail) {
            // A failure still tells itself; the flash stays off.
            EXPECT_EQ(notes.texts(), QStringList{MicrocodeDownloader::kSpiWriteError});
            EXPECT_NE(tail, flash);
            // 2 prologue frames, 1 burst command and 31 words. After the failure the flash frames
            // are not sent.
            EXPECT_EQ(sent.size(), 2u + 1 + 31);
        } else {
            EXPECT_TRUE(notes.texts().isEmpty());
            EXPECT_EQ(tail, flash);
            // Both channels' first registers hold 0x0018 written by the flash frames.
            EXPECT_EQ(chip.Register(0x100), 0x0018);
            EXPECT_EQ(chip.Register(0x120), 0x0018);
        }
    }
}

// While a download runs, the view must block a second Download All, and the images already read
// must not change when the fields do.
TEST_F(MicrocodeDownload, ADownloadHoldsItsButtonsAndItsImages)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto view = open<CPallixMicroCode>(&chip);
    CMicrocodeBaseView* v = view.get();
    const auto first = words(20, 1);
    const QString other = image(QStringLiteral("other.txt"), words(20, 2));
    prepare(v, kPallix, {{7, image(QStringLiteral("ch1.txt"), first)}, {8, image(QStringLiteral("ch2.txt"), first)}});
    int framesBefore = 0;
    bool buttonsOff = true;
    microcode::DownloadResult nested;
    nested.finalText = QStringLiteral("not run");
    // Runs at frame 10, inside the first channel's burst.
    ChipHost::SetOnFrame([&](int frame) {
        if (frame != 10)
            return;
        // Every download-related button of the Pallix view must be disabled at this point.
        for (int id : {1042, 1052, 1053, 1064, 1076, 1077, 1079, 1080, 1082})
            buttonsOff = buttonsOff && !child<QPushButton>(v, id)->isEnabled();
        // A second download meanwhile does nothing, and the fields changed meanwhile are not
        // what is being sent.
        framesBefore = ChipHost::Attempts();
        // The nested call returns a default result with an empty finalText; "not run" would remain
        // if the hook never fired.
        nested = panelOf(v)->DownloadAll();
        // Every field now names another image. Both channels still receive `first`, shown by the
        // register checks below.
        panelOf(v)->SetFieldTexts(QStringList(12, other));
    });
    click(v, kPallix.downloadAll);
    EXPECT_TRUE(buttonsOff);
    EXPECT_TRUE(nested.finalText.isEmpty());
    // 11, not 10: the hook gets frame 10 after Attempts already counts it as the eleventh try.
    EXPECT_EQ(framesBefore, 11);
    EXPECT_EQ(notes.texts(), QStringList{MicrocodeDownloader::kComplete});
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(chip.Register(0x100 + i), first[std::size_t(i)]);
        EXPECT_EQ(chip.Register(0x120 + i), first[std::size_t(i)]);
    }
    // The button is enabled again once the outer download ends.
    EXPECT_TRUE(child<QPushButton>(v, kPallix.downloadAll)->isEnabled());
}

TEST_F(MicrocodeDownload, TheListIsSavedAndLoadedThroughTheFileDialogs)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto view = open<CPallixMicroCode>(&chip);
    CMicrocodeBaseView* v = view.get();
    CDownloadPanel* panel = panelOf(v);
    QStringList fields;
    // Field 3 is empty. Odd lines hold Windows paths outside the folder, even lines paths inside
    // the test folder, so save and load are checked with both kinds.
    for (int i = 0; i < 12; ++i)
        fields << (i == 3 ? QString() : i % 2 ? QStringLiteral("C:\\img\\f%1.txt").arg(i) : folder.filePath(QStringLiteral("f%1.txt").arg(i)));
    panel->SetFieldTexts(fields);

    // Saved where the user says, the name completed with .txt.
    notes.queueFileName(folder.filePath(QStringLiteral("list")));
    click(v, 1052);
    // Two entries: the save dialog, then the confirmation note.
    ASSERT_EQ(notes.entries().size(), 2u);
    EXPECT_EQ(notes.entries()[0].kind, RecordingNotifier::Kind::SaveFile);
    EXPECT_TRUE(notes.entries()[0].caption.endsWith(QStringLiteral("/PallixDownload.txt")));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The filenames were saved.")});
    QFile saved(folder.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // One field per line, CRLF after each line including the last, and the empty field kept as an
    // empty line.
    EXPECT_EQ(saved.readAll(), (fields.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // Loaded back: the empty field comes back as the list's folder.
    panel->SetFieldTexts(QStringList(12, QStringLiteral("changed")));
    notes.clear();
    notes.queueFileName(folder.filePath(QStringLiteral("list.txt")));
    click(v, 1053);
    QStringList expected = fields;
    // An empty line of a loaded list comes back as the list's folder with a trailing slash.
    expected[3] = folder.path() + QLatin1Char('/');
    EXPECT_EQ(panel->FieldTexts(), expected);
    EXPECT_TRUE(notes.texts().isEmpty());
    // The dialogs then start in the folder used last.
    EXPECT_EQ(notes.entries()[0].caption, folder.filePath(QStringLiteral("PallixDownload.txt")));

    // Failures say so and change nothing; a cancelled dialog does nothing.
    const QString notText = QStringLiteral("The selected file is not a download list: it is not a text file. The file "
                                           "names were not changed.");
    notes.clear();
    // A load of a file that does not exist: "could not be opened".
    notes.queueFileName(folder.filePath(QStringLiteral("missing.txt")));
    click(v, 1053);
    // Saving under a path whose parent is a regular file fails: "could not be saved".
    notes.queueFileName(file(QStringLiteral("blocker"), "x") + QStringLiteral("/list.txt"));
    click(v, 1052);
    // Binary content (11 bytes, embedded NULs included in the length) is refused as no download
    // list.
    notes.queueFileName(file(QStringLiteral("program"), QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0", 11)));
    click(v, 1053);
    // 30 bytes, including a NUL inside the second line: refused in the same way as the binary
    // file.
    notes.queueFileName(file(QStringLiteral("nul.txt"), QByteArray("C:\\img\\cram1.txt\r\ncr\0am2.txt\r\n", 30)));
    click(v, 1053);
    // Nothing queued: both dialogs are cancelled and add no note, so exactly four texts result.
    click(v, 1053);
    click(v, 1052);
    EXPECT_EQ(notes.texts(), (QStringList{QStringLiteral("The selected file could not be opened."),
                                          QStringLiteral("The file could not be saved."), notText, notText}));
    EXPECT_EQ(panel->FieldTexts(), expected);

    // A browse button puts the chosen file into its field.
    notes.queueFileName(QStringLiteral("/images/cram2.txt"));
    // Browse buttons are found by the field id plus ".browse".
    QTest::mouseClick(v->findChild<QWidget*>(QStringLiteral("1041.browse")), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(v, 1041)->text(), QStringLiteral("/images/cram2.txt"));
}

TEST_F(MicrocodeDownload, PinsStartPulseFlashAndTheListFromTheHost)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto pallix = open<CPallixMicroCode>(&chip);
    CMicrocodeBaseView* v = pallix.get();
    // Every box starts ticked (the hidden data RAM boxes too), the start pulse "Off".
    for (int id : kPallix.checks)
        EXPECT_TRUE(child<QCheckBox>(v, id)->isChecked()) << id;
    // The hidden data RAM box is ticked yet not visible.
    EXPECT_FALSE(child<QCheckBox>(v, 1062)->isVisibleTo(v));
    EXPECT_EQ(child<QComboBox>(v, 1069)->currentText(), QStringLiteral("Off"));
    EXPECT_EQ(child<QPushButton>(v, 1042)->toolTip(), QStringLiteral("Click to download microcode and register values"));

    click(v, 1077); // RESETB high
    click(v, 1080); // DRVEN high
    click(v, 1082); // DRVEN low
    click(v, 1079); // RESETB low
    // The pin state accumulates: 2, 3, 2, then 0.
    EXPECT_EQ(Outputs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 2}, {3, 1}, {2, 1}, {0, 2}}));

    // The "0.5" item sends code 105 and the "20" item sends 20, as the messages below show.
    choose(v, 1069, 2); // "0.5"
    choose(v, 1069, 13); // "20"
    // Typed text is not acted on.
    child<QComboBox>(v, 1069)->setEditText(QStringLiteral("7"));
    // Text typed and left by Tab sends nothing, so only the two chosen items reach the host.
    QTest::keyClick(child<QComboBox>(v, 1069), Qt::Key_Tab);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].message, WM_SET_START_PULSE_WIDTH);
    EXPECT_EQ(host.messages[0].wParam, 105u);
    EXPECT_EQ(host.messages[1].wParam, 20u);

    click(v, 1064);
    // One flash frame per channel: three for Pallix, two for Quarrow below.
    EXPECT_EQ(ChipHost::Frames(), (Frames{{0x20010018, 32}, {0x24010018, 32}, {0x28010018, 32}}));

    // The list named on the command line; a command line without one gives an empty path.
    const QString list = file(QStringLiteral("cmd.txt"), "C:\\img\\cram1.txt\r\ncram2.txt\r\n");
    // Both messages are posted; processEvents below handles them. The empty-path message must
    // leave the first list's result in place.
    PostMessageText(v, WM_LOAD_COMMAND_FILE, 0, list);
    PostMessageText(v, WM_LOAD_COMMAND_FILE, 0, QString());
    QCoreApplication::processEvents();
    // Lines the two-line list does not cover become the list's folder. The relative cram2.txt
    // resolves against that folder; the Windows path is kept as written.
    QStringList expected(12, folder.path() + QLatin1Char('/'));
    expected[0] = QStringLiteral("C:\\img\\cram1.txt");
    expected[1] = folder.filePath(QStringLiteral("cram2.txt"));
    EXPECT_EQ(panelOf(v)->FieldTexts(), expected);
    EXPECT_TRUE(notes.texts().isEmpty());

    MicrocodeChip two(MicrocodeChip::TwoChannel());
    auto quarrow = open<CQuarrowMicroCode>(&two);
    // Quarrow's start pulse list has its own id; index 10 sends 10.
    choose(quarrow.get(), 1072, 10); // "10"
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].wParam, 10u);
    click(quarrow.get(), 1066);
    EXPECT_EQ(ChipHost::Frames(), (Frames{{0x20010018, 32}, {0x24010018, 32}}));
    EXPECT_EQ(child<QPushButton>(quarrow.get(), 1066)->text(), QStringLiteral("Enable Flash on CH1 and CH2"));
}

TEST_F(MicrocodeDownload, OnlyAChoiceFromTheStartPulseListSendsACode)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto pallix = open<CPallixMicroCode>(&chip);
    CMicrocodeBaseView* v = pallix.get();
    auto* combo = child<QComboBox>(v, 1069);
    // The window must be active so that focus changes and key clicks reach the combo's line edit.
    QApplication::setActiveWindow(v->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(v->window()));
    QLineEdit* edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    // Focuses the combo and replaces its edit text by typing, as a user would.
    auto type = [&](const QString& text) {
        combo->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    struct Row
    {
        const char* what;
        std::function<void()> act;
        std::vector<WPARAM> codes;
    } rows[] = {
        {"an item's text and Enter", [&] { type(QStringLiteral("0.5")); QTest::keyClick(edit, Qt::Key_Return); }, {}},
        {"an item's text in other case, then leaving the field", [&] {
             type(QStringLiteral("off"));
             child<QPushButton>(v, 1042)->setFocus();
         }, {}},
        {"text that is no item, and Enter", [&] { type(QStringLiteral("12")); QTest::keyClick(edit, Qt::Key_Return); }, {}},
        {"the next item by the arrow key", [&] {
             combo->setFocus();
             // Starts at "10" so that Down moves to "20", the only code this row expects.
             combo->setCurrentIndex(12); // "10"
             QTest::keyClick(combo, Qt::Key_Down);
         }, {20}},
        {"an item picked in the open list", [&] {
             combo->showPopup();
             QAbstractItemView* list = combo->view();
             list->setCurrentIndex(list->model()->index(2, 0)); // "0.5"
             QTest::keyClick(list, Qt::Key_Return);
         }, {105}},
        {"the item just typed, picked in the open list", [&] {
             // Return puts the typed "9" into the list, so findText can find it when the list is
             // opened.
             type(QStringLiteral("9"));
             QTest::keyClick(edit, Qt::Key_Return);
             combo->showPopup();
             QAbstractItemView* list = combo->view();
             list->setCurrentIndex(list->model()->index(combo->findText(QStringLiteral("9")), 0));
             QTest::keyClick(list, Qt::Key_Return);
         }, {9}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Cleared per row, so each row's codes come from its own actions only.
        host.messages.clear();
        r.act();
        std::vector<WPARAM> codes;
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.message, WM_SET_START_PULSE_WIDTH);
            codes.push_back(m.wParam);
        }
        EXPECT_EQ(codes, r.codes);
        // Every row must leave the popup closed, including the rows that opened it.
        EXPECT_FALSE(combo->view()->isVisible());
    }
}
