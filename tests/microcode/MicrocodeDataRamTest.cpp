// The data RAM group of the three builds with a simulated chip: Read All and its listing, the
// code RAM reads, how a read ends (replies lost, Esc, the view hidden) while the window stays
// in use, Write, and the hidden injection-sequence group with its fault lamp.

#include "MicrocodeTestSupport.h"

#include "CDataRamPanel.h"
#include "CHexEdit.h"
#include "CIstrelDataRam.h"
#include "CLedButton.h"
#include "CPallixDataRam.h"
#include "CQuarrowDataRam.h"
#include "DataRamListing.h"
#include "TestHelpers.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace {
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using Frames = std::vector<ChipHost::Frame>;

QStringList items(QWidget* view, int id)
{
    QStringList lines;
    auto* list = child<QListWidget>(view, id);
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The line that lists `word` as line `number` of its column.
QString line(std::uint16_t word, int number)
{
    std::uint8_t bits[16];
    for (int b = 0; b < 16; ++b)
        bits[b] = (word >> b) & 1u;
    return microcode::DataRamListing::Format(number, bits, 16);
}

// The lines a column shows for these words.
QStringList listed(const std::vector<std::uint16_t>& words, std::size_t from, std::size_t count)
{
    QStringList lines;
    for (std::size_t i = 0; i < count; ++i)
        lines << line(words[from + i], int(i));
    return lines;
}

// Clicks a read button and lets the read run to its end: the button can be clicked again.
void read(QWidget* view, int button)
{
    click(view, button);
    ASSERT_TRUE(waitUntil([&] { return child<QPushButton>(view, button)->isEnabled(); }, 60000));
}

// Puts `words` into the RAM page `page` selects, as a download does.
void fill(MicrocodeChip& chip, std::uint16_t page, const std::vector<std::uint16_t>& words)
{
    chip.Transfer(0x7FE1, 16);
    chip.Transfer(page, 16);
    chip.Transfer(0x0000, 16);
    for (std::uint16_t w : words)
        chip.Transfer(w, 16);
    chip.Transfer(0x00000000, 32);
    chip.ClearLog();
}
} // namespace

class MicrocodeDataRam : public MicrocodeChipViews
{
};

TEST_F(MicrocodeDataRam, ReadAllListsEveryWordInColumnsOf64)
{
    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeDataRam::*make)(MicrocodeChip*);
        MicrocodeChip::Variant variant;
        std::uint16_t page;
        int readId;
        QString caption;
        std::vector<int> columns;
        Frames setUp;
    } rows[] = {
        {"Pallix", &MicrocodeDataRam::open<CPallixDataRam>, MicrocodeChip::Pallix(), 0x0100, 1070, "Read All", {1072, 1078, 1081},
         {{0x7FE10100, 32}, {0x3521001F, 32}, {0x8000, 16}}},
        {"Quarrow", &MicrocodeDataRam::open<CQuarrowDataRam>, MicrocodeChip::TwoChannel(), 0x0004, 1073, "Read DRAM", {1074, 1078},
         {{0x7FE10004, 32}, {0x3901001F, 32}, {0x7FE1, 16}, {0x0004, 16}, {0x8000, 16}}},
        {"Istrel", &MicrocodeDataRam::open<CIstrelDataRam>, MicrocodeChip::TwoChannel(), 0x0004, 1073, "Read All", {1074, 1078},
         {{0x7FE10004, 32}, {0x3901001F, 32}, {0x7FE1, 16}, {0x0004, 16}, {0x8000, 16}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MicrocodeChip chip(r.variant);
        const auto data = words(r.variant.dataRamWords, 5);
        fill(chip, r.page, data);
        auto view = (this->*r.make)(&chip);
        CMicrocodeBaseView* v = view.get();
        EXPECT_EQ(child<QPushButton>(v, r.readId)->text(), r.caption);
        // A status packet and a firmware record in the middle of the read are not replies.
        ChipHost::SetOnFrame([v](int frame) {
            if (frame == 40) {
                deliverStatusPacket(v, 5, 1);
                DeliverCountZero(v);
            }
        });
        child<QListWidget>(v, r.columns[0])->addItem(QStringLiteral("old"));
        read(v, r.readId);

        Frames expected = r.setUp;
        expected.insert(expected.end(), std::size_t(r.variant.dataRamWords), {0x0000, 16});
        EXPECT_EQ(ChipHost::Frames(), expected);
        for (std::size_t c = 0; c < r.columns.size(); ++c)
            EXPECT_EQ(items(v, r.columns[c]), listed(data, 64 * c, 64)) << "column " << c + 1;
        EXPECT_TRUE(items(v, r.columns[0]).front().startsWith(QStringLiteral("00 - ")));
        EXPECT_TRUE(items(v, r.columns[0]).back().startsWith(QStringLiteral("63 - ")));

        // Replies after the read are not listed; every frame was answered, so nothing is said.
        deliverReply(v, 0x1234, 16);
        EXPECT_EQ(items(v, r.columns.back()).size(), 64);
        EXPECT_TRUE(notes.texts().isEmpty());
    }
}

TEST_F(MicrocodeDataRam, TheListingFollowsTheFramesNotTheArrivals)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto data = words(192, 7);
    fill(chip, 0x0100, data);
    auto view = open<CPallixDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();

    // Replies come late, after their frame's send has returned (as from a host whose reader
    // is behind): those owed to a Write (0 to word 0) before the read come first and are not
    // listed.
    ChipHost::SetHoldReplies(true);
    click(v, 1083);
    data[0] = 0;
    ASSERT_EQ(ChipHost::HeldReplies(), 4);
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [] { ChipHost::DeliverHeld(); });
    reader.start(0);
    read(v, 1070);
    reader.stop();
    EXPECT_EQ(ChipHost::Attempts(), 4 + 3 + 192);
    EXPECT_EQ(items(v, 1072), listed(data, 0, 64));
    EXPECT_EQ(items(v, 1081), listed(data, 128, 64));
    EXPECT_TRUE(notes.texts().isEmpty());

    // A send that fails ends the read: what comes later is not listed.
    ChipHost::SetHoldReplies(false);
    ChipHost::Reset(&chip, v);
    ChipHost::FailSend(3 + 10);
    read(v, 1070);
    EXPECT_EQ(items(v, 1072), listed(data, 0, 10));
    deliverReply(v, 0x0000, 16);
    EXPECT_EQ(items(v, 1072).size(), 10);
    EXPECT_EQ(ChipHost::Attempts(), 14);
    // Also when the host's message about the failed send stays open longer than a reply is
    // waited for: the frame that was not sent is not waited for, and nothing more is sent.
    ChipHost::Reset(&chip, v);
    ChipHost::FailSend(3 + 10);
    qobject_cast<CDataRamPanel*>(v->Panel())->SetReplyWait(20);
    ChipHost::SetOnFrame([this](int frame) {
        if (frame == 3 + 10) {
            clock.now += std::chrono::milliseconds(80);
            QTest::qWait(80);
        }
    });
    notes.clear();
    read(v, 1070);
    QCoreApplication::processEvents(); // the read is over: nothing of it is left to run
    EXPECT_EQ(ChipHost::Attempts(), 14);
    EXPECT_EQ(items(v, 1072), listed(data, 0, 10));
    EXPECT_TRUE(notes.texts().isEmpty()) << notes.texts().join(QLatin1Char('\n')).toStdString();
    qobject_cast<CDataRamPanel*>(v->Panel())->SetReplyWait(1000);

    // So does hiding the view, which says so in the column the read stopped in.
    ChipHost::Reset(&chip, v);
    ChipHost::SetOnFrame([v](int frame) {
        if (frame == 3 + 84)
            v->hide();
    });
    read(v, 1070);
    v->show();
    EXPECT_EQ(ChipHost::Attempts(), 3 + 85);
    EXPECT_EQ(items(v, 1072), listed(data, 0, 64));
    EXPECT_EQ(items(v, 1078),
              listed(data, 64, 20) << QStringLiteral("The read stopped at address 0x54 when its view was hidden: 84 of the "
                                                     "192 words were read."));
    EXPECT_TRUE(items(v, 1081).isEmpty());
    EXPECT_TRUE(notes.texts().isEmpty());
}

// A reply that does not come leaves its address marked and is told; so does one that comes cut
// short, which is an answer all the same: only replies that do not come make the read give up.
TEST_F(MicrocodeDataRam, AMissingOrCutShortReplyMarksItsAddressAndIsTold)
{
    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeDataRam::*make)(MicrocodeChip*);
        MicrocodeChip::Variant variant;
        int button;
        std::uint16_t page;
        int setUp;
        int words;
        std::vector<int> columns;
        std::vector<int> dropped; // frames whose reply is lost
        std::vector<int> cut;     // frames whose reply comes cut short
        const char* told;
        int sent = 0;             // frames sent when the read gives up (0: all of them)
        int late = -1;            // before this frame the reply to the frame dropped last comes late
    } rows[] = {
        {"Pallix Read All, a reply late after its frame was given up", &MicrocodeDataRam::open<CPallixDataRam>,
         MicrocodeChip::Pallix(), 1070, 0x0100, 3, 192, {1072, 1078, 1081}, {1, 3 + 10, 3 + 70, 3 + 191}, {},
         "The read is not complete: 4 of its 195 replies were missing. The addresses whose word did not come show \"no reply\".",
         0, 3 + 11},
        {"Istrel Read All, a set-up reply lost", &MicrocodeDataRam::open<CIstrelDataRam>, MicrocodeChip::TwoChannel(), 1073,
         0x0004, 5, 128, {1074, 1078}, {4}, {}, "The read is not complete: 1 of its 133 replies were missing."},
        {"Quarrow code RAM 1", &MicrocodeDataRam::open<CQuarrowDataRam>, MicrocodeChip::TwoChannel(), 1083, 1, 6, 1023,
         {1074}, {6 + 0, 6 + 500, 6 + 1022}, {},
         "The read is not complete: 3 of its 1029 replies were missing. The addresses whose word did not come show \"no reply\"."},
        {"Pallix Read All, the dongle stops answering", &MicrocodeDataRam::open<CPallixDataRam>, MicrocodeChip::Pallix(),
         1070, 0x0100, 3, 192, {1072, 1078, 1081}, {3 + 8, 3 + 10, 3 + 11, 3 + 12, 3 + 13, 3 + 14}, {},
         "The dongle stopped answering at address 0x0A: 9 of the 192 words were read.", 3 + 13},
        {"Quarrow code RAM 2, the dongle stops answering", &MicrocodeDataRam::open<CQuarrowDataRam>,
         MicrocodeChip::TwoChannel(), 1084, 2, 6, 1023, {1078}, {6 + 700, 6 + 701, 6 + 702, 6 + 703}, {},
         "The dongle stopped answering at address 0x2BC: 700 of the 1023 words were read.", 6 + 703},
        {"Pallix Read All, replies cut short, three in a row and beside lost ones", &MicrocodeDataRam::open<CPallixDataRam>,
         MicrocodeChip::Pallix(), 1070, 0x0100, 3, 192, {1072, 1078, 1081}, {3 + 30, 3 + 31, 3 + 33, 3 + 34},
         {0, 3 + 5, 3 + 6, 3 + 7, 3 + 32, 3 + 35, 3 + 191},
         "The read is not complete: 4 of its 195 replies were missing, 7 came cut short. The addresses whose word did not "
         "come show \"no reply\". The addresses whose reply came cut short show \"reply cut short\"."},
        {"Istrel Read All, the set-up cut short", &MicrocodeDataRam::open<CIstrelDataRam>, MicrocodeChip::TwoChannel(), 1073,
         0x0004, 5, 128, {1074, 1078}, {}, {0, 1, 2, 3, 4}, "The read is not complete: 5 of its 133 replies came cut short."},
        {"Quarrow code RAM 1, cut short, then the dongle stops answering", &MicrocodeDataRam::open<CQuarrowDataRam>,
         MicrocodeChip::TwoChannel(), 1083, 1, 6, 1023, {1074}, {6 + 403, 6 + 404, 6 + 405}, {6 + 400, 6 + 401, 6 + 402},
         "The dongle stopped answering at address 0x193: 400 of the 1023 words were read.", 6 + 406},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MicrocodeChip chip(r.variant);
        const auto data = words(r.words, 11);
        fill(chip, r.page, data);
        auto view = (this->*r.make)(&chip);
        CMicrocodeBaseView* v = view.get();
        for (int frame : r.dropped)
            ChipHost::DropReply(frame);
        for (int frame : r.cut)
            ChipHost::CutReply(frame);
        // The oldest word still owed a reply on the wire is the one dropped last.
        ChipHost::SetOnFrame([v, late = r.late](int frame) {
            if (frame == late)
                deliverReply(v, 0xBEEF, 16);
        });
        notes.clear();
        read(v, r.button);

        // Every word at its own address; where none came, or only part of it, the address says so.
        const int sent = r.sent ? r.sent : r.setUp + r.words;
        const int perColumn = r.columns.size() == 1 ? r.words : 64;
        const auto in = [](const std::vector<int>& frames, int frame) {
            return std::find(frames.begin(), frames.end(), frame) != frames.end();
        };
        QStringList expected;
        for (int i = 0; i < sent - r.setUp; ++i) {
            const int frame = r.setUp + i;
            expected << (in(r.dropped, frame) ? QString::asprintf("%02d - no reply", i % perColumn)
                         : in(r.cut, frame)   ? QString::asprintf("%02d - reply cut short", i % perColumn)
                                              : line(data[std::size_t(i)], i % perColumn));
        }
        QStringList shown;
        for (int id : r.columns)
            shown << items(v, id);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(ChipHost::Attempts(), sent);
        EXPECT_EQ(notes.texts(), QStringList{QString::fromLatin1(r.told)});
    }
}

TEST_F(MicrocodeDataRam, WriteOneWord)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto view = open<CPallixDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();
    auto* address = child<QComboBox>(v, 1084);
    ASSERT_EQ(address->count(), 64);
    EXPECT_EQ(address->currentText(), QStringLiteral("0"));
    EXPECT_TRUE(child<QRadioButton>(v, 1086)->isChecked());
    auto* value = child<CHexEdit>(v, 1085);
    EXPECT_EQ(value->text(), QStringLiteral("0"));
    EXPECT_EQ(value->Limit(), 4);

    address->setCurrentIndex(5);
    click(v, 1087);
    value->clear();
    QTest::keyClicks(value, QStringLiteral("1234"));
    click(v, 1083);
    EXPECT_EQ(ChipHost::Frames(), (Frames{{0x7FE10100, 32}, {0x3521001F, 32}, {0x08A1, 16}, {0x1234, 16}}));
    EXPECT_EQ(chip.DataRam()[69], 0x1234);
    EXPECT_TRUE(notes.texts().isEmpty());

    // DRAM 3, and a value typed in decimal after Convert: the value shown is the value written.
    click(v, 1088);
    value->Convert();
    ASSERT_FALSE(value->IsHexMode());
    click(v, 1083);
    EXPECT_EQ(chip.DataRam()[128 + 5], 0x1234);

    // The page select or the word not sent: said so.
    for (int failing : {0, 3}) {
        ChipHost::Reset(&chip, v);
        notes.clear();
        ChipHost::FailSend(failing);
        click(v, 1083);
        EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Failed to set data RAM.")});
        EXPECT_EQ(ChipHost::Attempts(), failing == 0 ? 1 : 4);
    }
}

TEST_F(MicrocodeDataRam, QuarrowReadsACodeRamIntoOneColumn)
{
    MicrocodeChip chip(MicrocodeChip::TwoChannel());
    const auto code = words(1023, 3);
    const auto data = words(128, 4);
    fill(chip, 2, code);
    fill(chip, 0x0004, data);
    auto view = open<CQuarrowDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();
    EXPECT_EQ(v->findChild<QWidget*>(QStringLiteral("1083")) != nullptr, true);
    read(v, 1073);
    ChipHost::Reset(&chip, v);
    read(v, 1084); // Read CRAM 2

    Frames expected = {{0x7FE10004, 32}, {0x3901001F, 32}, {0x24E103FF, 32}, {0x7FE1, 16}, {0x0002, 16}, {0x8000, 16}};
    expected.insert(expected.end(), 1023, {0x0000, 16});
    EXPECT_EQ(ChipHost::Frames(), expected);
    const QStringList lines = items(v, 1078);
    EXPECT_EQ(lines, listed(code, 0, 1023));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("1022 - ")));
    // The other column keeps what it showed.
    EXPECT_EQ(items(v, 1074), listed(data, 0, 64));

    // Istrel has no code RAM reads.
    auto istrel = open<CIstrelDataRam>(&chip);
    EXPECT_EQ(istrel->findChild<QPushButton*>(QStringLiteral("1083")), nullptr);
}

TEST_F(MicrocodeDataRam, ButtonsRestWhileAReadRuns)
{
    MicrocodeChip chip(MicrocodeChip::TwoChannel());
    auto view = open<CQuarrowDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();
    bool off = true;
    int nestedFrames = -1;
    ChipHost::SetOnFrame([&](int frame) {
        if (frame != 20)
            return;
        for (int id : {1073, 1075, 1083, 1084})
            off = off && !child<QPushButton>(v, id)->isEnabled();
        const int before = ChipHost::Attempts();
        qobject_cast<CDataRamPanel*>(v->Panel())->ReadCodeRam(1);
        nestedFrames = ChipHost::Attempts() - before;
    });
    read(v, 1073);
    EXPECT_TRUE(off);
    EXPECT_EQ(nestedFrames, 0);
    EXPECT_EQ(items(v, 1078).size(), 64);
    EXPECT_TRUE(child<QPushButton>(v, 1073)->isEnabled());
}

// The dongle's replies held back until the test hands them on, one frame at a time.
class HeldReplies
{
public:
    HeldReplies() { ChipHost::SetHoldReplies(true); }
    ~HeldReplies() { ChipHost::SetHoldReplies(false); }
    // Hands on the replies held and lets the read send its next frames, until `frames` frames
    // were tried (true) or the read is over.
    static bool AnswerUntil(int frames, QPushButton* readButton)
    {
        return waitUntil([&] {
            if (ChipHost::Attempts() >= frames || readButton->isEnabled())
                return true;
            ChipHost::DeliverHeld();
            return false;
        }) && ChipHost::Attempts() >= frames;
    }
};

TEST_F(MicrocodeDataRam, TheWindowStaysInUseWhileAReadRunsAndEscStopsIt)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    const auto data = words(192, 9);
    fill(chip, 0x0100, data);
    auto view = open<CPallixDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    HeldReplies held;

    // The click returns with the read under way, its first frame in flight and no other.
    click(v, 1070);
    EXPECT_EQ(ChipHost::Attempts(), 1);
    EXPECT_FALSE(child<QPushButton>(v, 1070)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(v, 1083)->isEnabled());
    // Clicks and keys reach the window meanwhile.
    click(v, 1088);
    EXPECT_TRUE(child<QRadioButton>(v, 1088)->isChecked());
    auto* address = child<QComboBox>(v, 1084);
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Down);
    EXPECT_EQ(address->currentIndex(), 1);
    EXPECT_EQ(ChipHost::Attempts(), 1) << "nothing more goes out before the reply";

    // Esc while word 70 is in flight: the read is listed as far as it got and says so.
    ASSERT_TRUE(HeldReplies::AnswerUntil(3 + 71, child<QPushButton>(v, 1070)));
    EXPECT_EQ(ChipHost::HeldReplies(), 1);
    QTest::keyClick(child<QListWidget>(v, 1078), Qt::Key_Escape);
    EXPECT_TRUE(child<QPushButton>(v, 1070)->isEnabled());
    EXPECT_EQ(items(v, 1072), listed(data, 0, 64));
    EXPECT_EQ(items(v, 1078), listed(data, 64, 6) << QStringLiteral("The read was stopped at address 0x46: 70 of the 192 "
                                                                     "words were read."));
    EXPECT_TRUE(items(v, 1081).isEmpty());
    EXPECT_TRUE(notes.texts().isEmpty());

    // The reply of the frame in flight comes after the stop: it is listed nowhere.
    ChipHost::DeliverHeld();
    QCoreApplication::processEvents();
    EXPECT_EQ(items(v, 1078).size(), 7);
    EXPECT_EQ(ChipHost::Attempts(), 3 + 71);

    // Esc means nothing once no read runs; the next read runs whole.
    QTest::keyClick(child<QListWidget>(v, 1078), Qt::Key_Escape);
    click(v, 1070);
    EXPECT_FALSE(HeldReplies::AnswerUntil(1000, child<QPushButton>(v, 1070)));
    EXPECT_EQ(ChipHost::Attempts(), 2 * (3 + 71) + 192 - 71);
    EXPECT_EQ(items(v, 1078), listed(data, 64, 64));
    EXPECT_EQ(items(v, 1081), listed(data, 128, 64));
}

TEST_F(MicrocodeDataRam, PallixInjectionSequenceAndItsFaultLamp)
{
    MicrocodeChip chip(MicrocodeChip::Pallix());
    auto view = open<CPallixDataRam>(&chip);
    CMicrocodeBaseView* v = view.get();
    auto* send = child<QPushButton>(v, 1075);
    auto* lamp = child<CLedButton>(v, 1090);
    auto* sequence = child<QComboBox>(v, 1089);
    // Laid out, never shown.
    EXPECT_FALSE(send->isVisibleTo(v));
    EXPECT_FALSE(lamp->isVisibleTo(v));
    EXPECT_EQ(sequence->count(), 8);
    EXPECT_EQ(lamp->GetLedState(), 1);
    EXPECT_FALSE(lamp->StateData(0).hIcon.isNull());

    sequence->setCurrentIndex(3);
    send->click();
    click(v, 1070);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Please stop the injection sequence before reading DRAM.")});
    EXPECT_TRUE(ChipHost::Frames().empty());
    child<QPushButton>(v, 1091)->click();
    EXPECT_EQ(sequence->currentIndex(), 0);
    EXPECT_EQ(DataWords(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 3}, {3, 0}}));
    read(v, 1070);
    EXPECT_EQ(ChipHost::Frames().size(), 2u + 1 + 192);

    deliverStatusPacket(v, 2, 0);
    EXPECT_EQ(lamp->GetLedState(), 0);
    deliverStatusPacket(v, 2, 0, 0x05); // no status flag
    deliverStatusPacket(v, 5, 1);       // another command
    EXPECT_EQ(lamp->GetLedState(), 0);
    deliverStatusPacket(v, 2, 7);
    EXPECT_EQ(lamp->GetLedState(), 1);
}
