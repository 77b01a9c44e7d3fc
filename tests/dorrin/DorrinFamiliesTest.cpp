// The sense-input, Timers, SPE Mode, test-mode and watchdog views built from their tables.

#include "FakeWire.h"
#include "DorrinViewFixture.h"

#include "CDorrinSgfsView.h"
#include "CDorrinSgm0View.h"
#include "CDorrinSgm1View.h"
#include "CDorrinSgmtimerView.h"
#include "CDorrinSgwakeupView.h"
#include "CDorrinSgwudView.h"
#include "CDorrinSpemodeView.h"
#include "CDorrinTimersView.h"
#include "CDorrinTmView.h"
#include "CDorrinWdrefreshView.h"
#include "CRegisterForm.h"
#include "DorrinChip.h"
#include "cDorrinSgtristateView.h"

#include <QCheckBox>
#include <chrono>

namespace {

using DorrinFamiliesTest = DorrinViewsTest;

// Returns the list that the views' Seq buttons append to; each test clears it before the clicks
// whose steps it checks, so entries from earlier views do not count.
QStringList& steps() { return templatea::Module().SequenceSteps(); }

// Each sense-input view writes its register, records that write as one step, reads it back and
// takes the reply into its cells. The test then checks captions, the fast-scan bits and the
// current lists of SGM0 and SGM1.
TEST_F(DorrinFamiliesTest, SenseInputViewsWriteReadAndRecordTheirRegister)
{
    // Each write word is its read word with 0x40 added to the top byte, e.g. 0x4F000000 against
    // 0x0F000000.
    struct Member
    {
        std::function<std::unique_ptr<CDorrinBaseView>()> make;
        std::uint32_t firstWrite; // fresh view
        std::uint32_t read;
        int cells;
        const char* seq;
    };
    // The null pointer only carries the view type; the returned factory builds that view, runs
    // InitialUpdate and shows it before handing it back.
    const auto make = [](auto* tag) {
        using View = std::remove_pointer_t<decltype(tag)>;
        return [] {
            std::unique_ptr<CDorrinBaseView> v = std::make_unique<View>();
            v->InitialUpdate();
            v->show();
            return v;
        };
    };
    // SGM0 and SGM1 start at 0xDB6DB6, which is the 3-bit code 6 in each of the eight groups of
    // their 24 cells; the other views start cleared.
    const Member members[] = {
        {make((CDorrinSgfsView*)nullptr), 0x4F000000, 0x0F000000, 16, "SGFS Reg Write,4F000000"},
        {make((CDorrinSgm0View*)nullptr), 0x51DB6DB6, 0x11000000, 24, "SGM0 Reg Write,51DB6DB6"},
        {make((CDorrinSgm1View*)nullptr), 0x52DB6DB6, 0x12000000, 24, "SGM1 Reg Write,52DB6DB6"},
        {make((CDorrinSgmtimerView*)nullptr), 0x53000000, 0x13000000, 16, "SGMT Reg Write,53000000"},
        {make((cDorrinSgtristateView*)nullptr), 0x54000000, 0x14000000, 16, "SGT Reg Write,54000000"},
        {make((CDorrinSgwakeupView*)nullptr), 0x4E000000, 0x0E000000, 16, "SGWU Reg Write,4E000000"},
        {make((CDorrinSgwudView*)nullptr), 0x50000000, 0x10000000, 16, "SGWUD Reg Write,50000000"},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.seq);
        steps().clear();
        auto view = m.make();
        // Write sends firstWrite and Seq records it, so the step text ends in that same word.
        clicks(view.get(), {"REG.Write", "REG.Seq"});
        EXPECT_EQ(steps(), QStringList{QString::fromLatin1(m.seq)});
        // A reply nobody asked for (the write's echo) paints nothing.
        DeliverReply(view.get(), 0x00FFFFFF);
        // The unrequested reply left the cells as written: 0x51DB6DB6 & 0xFFFFFF is 0xDB6DB6.
        EXPECT_EQ(view->Model().Value(0), m.firstWrite & 0xFFFFFFu);
        clicks(view.get(), {"REG.Read"});
        // sentAndClear empties the log, so each pass sees only its own write and read, in click
        // order.
        EXPECT_EQ(sentAndClear(), (Words{m.firstWrite, m.read}));
        DeliverReply(view.get(), 0xFFFFFFFF);
        // The all-ones reply is cut to the register's width: 16 cells give 0xFFFF, 24 give
        // 0xFFFFFF.
        EXPECT_EQ(view->Model().Value(0), (1u << m.cells) - 1);
        EXPECT_TRUE(set(view.get(), QStringLiteral("REG.cell.%1").arg(m.cells - 1)));
    }

    // Cells 0 and 15 of the fast scan; each input is captioned by its own number.
    auto sgfs = open<CDorrinSgfsView>();
    EXPECT_EQ(sgfs->Form()->Cell(0, 4)->GetWindowText(), QStringLiteral("SG4"));
    steps().clear();
    // Cells 0 and 15 set bits 0 and 15, which makes 0x8001 under the 0x4F prefix.
    clicks(sgfs.get(), {"REG.cell.0", "REG.cell.15", "REG.Write", "REG.Seq"});
    DeliverReply(sgfs.get(), 0); // the write's echo: the views below read after it
    EXPECT_EQ(sentAndClear(), Words{0x4F008001});
    EXPECT_EQ(steps(), QStringList{QStringLiteral("SGFS Reg Write,4F008001")});

    // The current lists: position = the 3-bit code of their input's cells.
    auto sgm1 = open<CDorrinSgm1View>();
    EXPECT_EQ(sgm1->Form()->Cell(0, 0)->GetWindowText(), QStringLiteral("SG8 Bit 0"));
    auto* list0 = sgm1->findChild<QComboBox*>(QStringLiteral("CUR0.list"));
    ASSERT_NE(list0, nullptr);
    EXPECT_EQ(list0->count(), 8);
    // Code 6 in bits 0..2 of 0xDB6DB6 selects position 6.
    EXPECT_EQ(list0->currentText(), QStringLiteral("16ma"));
    choose(sgm1.get(), "CUR0.list", 0); // "Off"
    clicks(sgm1.get(), {"REG.Write"});
    DeliverReply(sgm1.get(), 0);
    // Position 0 clears bits 0..2, so 0xDB6DB6 becomes 0xDB6DB0.
    EXPECT_EQ(sentAndClear(), Words{0x52DB6DB0});
    auto sgm0 = open<CDorrinSgm0View>();
    choose(sgm0.get(), "CUR7.list", 7); // "20ma"
    // Position 7 puts code 7 in bits 21..23, the last of the eight groups.
    EXPECT_EQ(sgm0->Model().Value(0) >> 21, 7u);
    // A reply changes the cells, never the lists.
    clicks(sgm0.get(), {"REG.Read"});
    DeliverReply(sgm0.get(), 0);
    // The zero reply clears every cell, including those of group 7, while CUR7's list is left
    // alone.
    EXPECT_EQ(sgm0->Model().Value(0), 0u);
    EXPECT_EQ(sgm0->findChild<QComboBox*>(QStringLiteral("CUR7.list"))->currentText(), QStringLiteral("20ma"));
}

// Each list turns its entry into a code in its own field. WDNORMAL uses bits 0..4, IMCU 6..7,
// PERIODICINT 8..11, PERIODICSENSE 12..15 and FWU 16..19, and WDLOWPOWER and WDFLASH share 20..23.
// The codes do not follow list order: WDNORMAL 3 sets bit 3 while 5 sets bit 0.
TEST_F(DorrinFamiliesTest, TimerListsWriteTheirCodesIntoTheirFields)
{
    auto view = open<CDorrinTimersView>();
    struct Case
    {
        const char* list;
        const char* entry;
        std::uint32_t value; // the register after choosing, from a clear one
    } cases[] = {
        {"WDNORMAL.list", "2.5", 0},
        {"WDNORMAL.list", "3", 1u << 3},
        {"WDNORMAL.list", "3.5", 1u << 4},
        {"WDNORMAL.list", "5", 1u << 0},
        {"WDNORMAL.list", "512", 0x1F},
        {"IMCU.list", "4", 1u << 7},
        {"IMCU.list", "16", 3u << 6},
        {"PERIODICINT.list", "8", 1u << 11},
        {"PERIODICINT.list", "1024", 0xFu << 8},
        {"PERIODICSENSE.list", "4", 1u << 15},
        {"PERIODICSENSE.list", "6", 1u << 12},
        {"PERIODICSENSE.list", "512", 0xFu << 12},
        {"FWU.list", "96", 1u << 16},
        {"FWU.list", "64", 1u << 19},
        {"WDLOWPOWER.list", "2048", 0xFu << 20},
        {"WDFLASH.list", "96", 1u << 23},
        {"WDFLASH.list", "192", 1u << 20},
        {"WDFLASH.list", "32768", 0xFu << 20},
    };
    for (const Case& c : cases) {
        // Clearing the register first leaves only this list's field in the value.
        view->Model().SetValue(0, 0);
        auto* list = view->findChild<QComboBox*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr) << c.list;
        // Looking the entry up by text keeps the case valid whatever position the entry holds.
        const int position = list->findText(QString::fromLatin1(c.entry));
        ASSERT_GE(position, 0) << c.list << " " << c.entry;
        choose(view.get(), c.list, position);
        EXPECT_EQ(view->Model().Value(0), c.value) << c.list << " " << c.entry;
    }

    // Two lists drive bits 20..23: the last choice counts, the rest of the register stays.
    view->Model().SetValue(0, 0);
    choose(view.get(), "WDNORMAL.list", 2); // "3.5"
    choose(view.get(), "WDFLASH.list", 1);  // "96"
    choose(view.get(), "WDLOWPOWER.list", 0); // "12"
    clicks(view.get(), {"REG.Write", "REG.Seq"});
    // 3.5 sets 0x10 and 96 sets 1 << 23; then 12 writes code 0 into the same bits 20..23 and
    // clears it, so the word is 0x45000010.
    EXPECT_EQ(sentAndClear(), Words{0x45000010});
    EXPECT_EQ(steps(), QStringList{QStringLiteral("TIMER Reg Write,45000010")});

    clicks(view.get(), {"REG.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x05000000});
    DeliverReply(view.get(), 0x00000010); // the write's echo
    DeliverReply(view.get(), 0x00F00000);
    // The echo is passed over; the second reply fills the cells.
    EXPECT_EQ(view->Model().Value(0), 0xF00000u);
    // The lists keep 96 and 12 although the reply holds 0xF in bits 20..23.
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("WDFLASH.list"))->currentText(), QStringLiteral("96"));
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("WDLOWPOWER.list"))->currentText(), QStringLiteral("12"));
}

// A mode command reads SPE_MODE, then writes its mode with the reply's low byte inverted; Read
// alone only paints the cells.
TEST_F(DorrinFamiliesTest, ModeCommandsAnswerTheirOwnReadWithTheSecuredWrite)
{
    auto view = open<CDorrinSpemodeView>();
    // A plain Read paints the eleven cells and sends nothing more.
    clicks(view.get(), {"REG.Read"});
    // 0xFFFFF35A masked to the eleven cells (0x7FF) is 0x35A.
    DeliverReply(view.get(), 0xFFFFF35A);
    EXPECT_EQ(sentAndClear(), Words{0x04000000});
    EXPECT_EQ(view->Model().Value(0), 0x35Au);

    // Worked: FLASHMODE on 0x15A inverts 0x5A to 0xA5 under mode 2, giving 0x2A5. RESETMODE on
    // 0x3FF gives 0 with mode 0. SAFEB takes bits 6 and 7 from the read, so 0x5A gives 0x65 under
    // bit 8. INITREFRESH first sends 0x47000000, the watchdog refresh word.
    struct Case
    {
        const char* button;
        std::uint32_t reply; // what SPE_MODE holds
        Words words;
    } cases[] = {
        {"FLASHMODE", 0x15A, {0x04000000, 0x440002A5}},
        {"RESETSG", 0x100, {0x04000000, 0x440003FF}},
        {"RESETMODE", 0x3FF, {0x04000000, 0x44000000}},
        {"INITMODE", 0x0C3, {0x04000000, 0x4400013C}},
        {"SAFEB", 0x0C3, {0x04000000, 0x440001FC}},
        {"SAFEB", 0x05A, {0x04000000, 0x44000165}},
        {"INITREFRESH", 0x05A, {0x47000000, 0x04000000, 0x440001A5}},
    };
    for (const Case& c : cases) {
        clicks(view.get(), {c.button});
        // Every frame is answered in turn (the write's echo last); only the SPE_MODE read's
        // reply carries the code.
        for (std::uint32_t word : c.words)
            DeliverReply(view.get(), word == 0x04000000 ? c.reply : 0xFFFFFFFF);
        EXPECT_EQ(sentAndClear(), c.words) << c.button;
        // The cells end on the written mode, e.g. 0x440002A5 & 0x7FF is 0x2A5.
        EXPECT_EQ(view->Model().Value(0), c.words.back() & 0x7FFu) << c.button;
    }

    // With the chip: its mode changes, and only with the code it gave.
    DorrinChip chip;
    // Each word the view sends goes through the chip and the chip's answer comes straight back as
    // the reply, so the codes are the chip's own.
    FakeHost::SetOnWord([&](std::uint32_t word) { DeliverReply(view.get(), chip.Transfer(word)); });
    clicks(view.get(), {"FLASHMODE"});
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Flash);
    clicks(view.get(), {"SAFEB"});
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    EXPECT_TRUE(chip.SafebAsserted());
    // Removes the hook, so later words only go to the log.
    FakeHost::Reset();

    // A mode command whose read was never answered does nothing with a later Read's reply.
    auto now = std::chrono::steady_clock::now();
    // The reply queue reads this hand-moved time instead of the real clock.
    view->Replies().SetClock([&now] { return now; });
    clicks(view.get(), {"RESETMODE"});
    now += std::chrono::seconds(2);
    FakeWire::Drop(); // its reply never came
    clicks(view.get(), {"REG.Read"});
    DeliverReply(view.get(), 0x5A);
    // Both reads went out, RESETMODE's and Read's, and no mode write followed.
    EXPECT_EQ(sentAndClear(), (Words{0x04000000, 0x04000000}));
    // The 0x5A reply fills Read's cells instead of completing the mode change.
    EXPECT_EQ(view->Model().Value(0), 0x5Au);

    // The "> Seq" buttons: the write word, the read as eight digits, mode steps by name.
    steps().clear();
    // REG.Seq records the cells' current 0x5A as 0x4400005A; the mode buttons record names instead
    // of a word.
    clicks(view.get(), {"REG.Seq", "READSEQ.Seq", "FLASHMODE.Seq", "INITREFRESH.Seq", "SAFEB.Seq"});
    EXPECT_EQ(steps(), (QStringList{"SPE_MODE Reg Write,4400005A", "SPE_MODE Reg Read,04000000",
                                    "Goto Flash Mode,Multiple Commands", "Goto Init with WD Refresh,Multiple Commands",
                                    "Assert Safeb Pin,Multiple Commands"}));
    // None of the Seq clicks sent a word.
    EXPECT_TRUE(FakeHost::Words().empty());
}

TEST_F(DorrinFamiliesTest, TestModeFramesReadAndWriteTheirOwnRegister)
{
    auto view = open<CDorrinTmView>();
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("PASSCODE.Write")), nullptr);
    clicks(view.get(), {"TM2.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x33000000});
    // TM2 sits in row 3 and takes 0xA5; all other rows stay zero.
    DeliverReply(view.get(), 0x000000A5);
    for (int r = 0; r < view->Model().RowCount(); ++r)
        EXPECT_EQ(view->Model().Value(r), r == 3 ? 0xA5u : 0u) << r;

    // Two reads before any reply: each reply goes to its own frame.
    clicks(view.get(), {"TM0.Read", "TM1.Read"});
    EXPECT_EQ(sentAndClear(), (Words{0x31000000, 0x32000000}));
    DeliverReply(view.get(), 0x01);
    DeliverReply(view.get(), 0x02);
    // Replies are matched in send order: TM0's goes to row 1, TM1's to row 2.
    EXPECT_EQ(view->Model().Value(1), 0x01u);
    EXPECT_EQ(view->Model().Value(2), 0x02u);

    for (int k = 0; k < 9; ++k)
        click(view.get(), QStringLiteral("FADDR.cell.%1").arg(k));
    clicks(view.get(), {"FADDR.Write", "PASSCODE.cell.0", "SEND", "FCELL.Write", "PASSCODE.Read"});
    // All nine FADDR cells make 0x1FF; SEND sends 0x702E64B1, the word that enters test mode in
    // the chip test.
    EXPECT_EQ(sentAndClear(), (Words{0x790001FF, 0x702E64B1, 0x7C000000, 0x30000000}));
    EXPECT_TRUE(steps().isEmpty());
}

TEST_F(DorrinFamiliesTest, WatchdogViewSendsItsCommandsAndTheDonglesWatchdogCodes)
{
    auto view = open<CDorrinWdrefreshView>();
    clicks(view.get(), {"REFRESH", "REFRESH.Seq", "INHIBIT", "INHIBIT.Seq", "ACKSAFE", "ACKSAFE.Seq", "INTREQ",
                        "INTREQ.Seq"});
    // Only command buttons send; each Seq button records its command's step.
    EXPECT_EQ(sentAndClear(), (Words{0x47000000, 0x5E000000, 0x5F000000, 0x48000100}));
    EXPECT_EQ(steps(), (QStringList{"Simple Watchdog Refresh,47000000", "Out of Watchdog Inhibit,5E000000",
                                    "Ack Safe Condition,5F000000", "INT Request,48000100"}));

    CColorStatic* status = view->StatusCell();
    EXPECT_EQ(status->GetWindowText(), QStringLiteral("Watchdog is Off"));
    // 0x0000FF marks off here and 0x00FF00 marks on below.
    EXPECT_EQ(status->BkColor(), 0x0000FFu);
    EXPECT_TRUE(view->DongleRefreshBox()->isChecked());
    // Collects each sent frame's word and code, then resets FakeHost so the next call sees only
    // newer frames.
    const auto frames = [] {
        std::vector<std::pair<std::uint32_t, WordCode>> out;
        for (const FakeHost::Sent& s : FakeHost::SentFrames())
            out.push_back({FakeHost::WordOf(s.bits), s.code});
        FakeHost::Reset();
        return out;
    };
    using Frames = std::vector<std::pair<std::uint32_t, WordCode>>;
    clicks(view.get(), {"START"});
    EXPECT_EQ(frames(), (Frames{{0x0008, 255}}));
    EXPECT_EQ(status->GetWindowText(), QStringLiteral("Watchdog is On"));
    EXPECT_EQ(status->BkColor(), 0x00FF00u);
    choose(view.get(), "WDMODE.list", 2);   // "Advanced 2"
    choose(view.get(), "WDTIMING.list", 6); // "100ms"
    choose(view.get(), "SKIPCOUNT.list", 14);
    // The click lands at x 5, near the box's left edge.
    QTest::mouseClick(view->DongleRefreshBox(), Qt::LeftButton, {}, QPoint(5, view->DongleRefreshBox()->height() / 2));
    EXPECT_FALSE(view->DongleRefreshBox()->isChecked());
    clicks(view.get(), {"START", "SKIP", "STOP"});
    // SKIPCOUNT position 14 is sent as 15, with code 254; START and STOP use 255.
    EXPECT_EQ(frames(), (Frames{{0x060A, 255}, {15, 254}, {0, 255}}));
    EXPECT_EQ(status->GetWindowText(), QStringLiteral("Watchdog is Off"));
    EXPECT_EQ(status->BkColor(), 0x0000FFu);
    // The start words fit the second argument in the high byte and 8 plus the first in the low
    // byte: defaults give 0x0008, positions 2 and 6 give 0x060A, and (3, 9) gives 0x0900 | 0x08 |
    // 3.
    EXPECT_EQ(CDorrinWdrefreshView::StartValue(3, 9), 0x090Bu);
    // The check box and the watchdog codes have no reply to wait for.
    EXPECT_FALSE(view->ReplyPending());
}

} // namespace
