// The plug-in's views, built from their tables, driven through their widgets.

#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CColorStatic.h"
#include "CTemplateABaseView.h"
#include "LabelTable.h"
#include "LunmarkGroups.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"
#include "ViewDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace templatea;

namespace {

// Looks a group up by exact name in lunmark::Groups() and gives its view class, or null when no
// group has that name.
const QMetaObject* classOf(const char* group)
{
    for (const GroupEntry& g : lunmark::Groups())
        if (QLatin1String(g.name) == QLatin1String(group))
            return g.viewClass;
    return nullptr;
}

// Opens views straight from the group table, and reads back the words they send from FakeHost. The
// table-driven tests call SetUp again for each case, so a case starts from what
// ModuleFixture::SetUp establishes rather than from what the previous case left.
class LunmarkViewsTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
    }
    // The view is made with a null parent and owned by the returned pointer. InitialUpdate runs
    // before show, the same order the plug-in tests use.
    std::unique_ptr<CTemplateABaseView> open(const char* group)
    {
        const QMetaObject* cls = classOf(group);
        EXPECT_NE(cls, nullptr) << group;
        std::unique_ptr<CTemplateABaseView> view(static_cast<CTemplateABaseView*>(cls->newInstance(Q_ARG(QWidget*, nullptr))));
        view->InitialUpdate();
        view->show();
        return view;
    }

    // Action strings, as the tables use them: a widget name to click (SG.Write, SG.cell.3,
    // bulk.7), name=index to choose a list entry (channel.list=33), or reply followed by a hex
    // word coming back from the host.
    static void act(CTemplateABaseView* view, const std::string& action) { ViewDriver::Act(view, action); }

    // Reads the model's value for a register, not the widgets; the paint test compares the two
    // separately.
    static std::uint32_t cells(CTemplateABaseView* view, int reg) { return view->Model().Value(reg); }

};

// One table row: the actions run on a freshly opened view, the code-32 words FakeHost must then
// have taken in order, and the name,hex steps the module's sequence must then hold.
struct WordCase
{
    const char* group;
    std::vector<std::string> actions;
    std::vector<std::uint32_t> words;
    QStringList steps;
};

// Commands' readAll sends each of the three status reads twice. spiCheck sends the word 0, which
// still counts as a code-32 word.
TEST_F(LunmarkViewsTest, EveryButtonSendsItsWordsAndRecordsItsStep)
{
    // A word puts the register's write byte in the top eight bits and its cells below. LPM Comp
    // Only with SG cells 0 and 20 set sends 0x27 << 24 | 0x100001 = 0x27100001. Seq records the
    // word as a step without sending it, with leading zeros dropped (0x05000FFF shows as 5000FFF).
    // A fuse row write sends 0xCF000038, then 0xD5000000 plus the row, then 0xD3000000 plus the
    // cells. A read of fuse row n sends 0xC0 + 2n in the top byte, preceded by 0xCF000038 only for
    // rows 2 and 3.
    const WordCase cases[] = {
        // Bit registers
        {"LPM Comp Only", {"SG.cell.0", "SG.cell.20", "SG.Write", "SG.Seq"}, {0x27100001}, {"SG Comparator Only Reg Write,27100001"}},
        {"LPM Comp Only", {"SP.cell.0", "SP.Seq"}, {}, {"SP Comparator Only Reg Write,25000001"}},
        {"Cont Wet Enable", {"SP.EnableAll", "SP.Write", "SP.Clear", "SP.Write"}, {0x17000FFF, 0x17000000}, {}},
        {"Interrupt Enable", {"SG.Write", "SP.Write"}, {0x1D1FFFFF, 0x1B000FFF}, {}},
        {"LPM Debounce", {"SG.Write", "SG.EnableAll", "SG.Clear"}, {0x37000000}, {}},
        {"Tristate", {"SG.Write", "SP.Seq"}, {0x071FFFFF}, {"SP Tristate Reg Write,5000FFF"}},
        {"LPM Wakeup Enable", {"SG.Seq", "SP.Seq"}, {}, {"SGWU Reg Write,231FFFFF", "SPWU Reg Write,21000FFF"}},
        // Commands
        {"Commands", {"SPSTATUS.Read", "FAULT.Read", "SGSTATUS.Read"}, {0x3C000000, 0x42000000, 0x3E000000}, {}},
        {"Commands", {"readAll"}, {0x3C000000, 0x3C000000, 0x42000000, 0x42000000, 0x3E000000, 0x3E000000}, {}},
        {"Commands", {"goToLpm", "wake", "intPulse", "spiCheck", "reset"}, {0x39000000, 0x3C000000, 0x47000000, 0, 0x49000000}, {}},
        {"Commands", {"goToLpm.Seq", "wake.Seq", "intPulse.Seq", "spiCheck.Seq", "reset.Seq"}, {},
         {"Go To LPM Reg Write,39000000", "Wake Via SPI Reg Read,3C000000", "Interrupt Pulse Request,47000000",
          "SPI Check,0", "Software Reset,49000000"}},
        {"Commands", {"SPSTATUS.cell.0", "FAULT.Seq", "SGSTATUS.Seq", "SPSTATUS.Seq"}, {},
         {"Fault Status Reg Read,42000001", "SG Status Reg Read,3E000001", "SP Status Reg Read,3C000001"}},
        // Configuration
        {"Configuration", {"CONFIG.Write", "amuxConfig.2", "CONFIG.Write", "amuxConfig.0", "CONFIG.Write"},
         {0x030080FF, 0x0300B0FF, 0x030080FF}, {}},
        {"Configuration", {"intbOutput.1", "CONFIG.Seq"}, {}, {"Device Config Reg Write,300C0FF"}},
        {"Configuration", {"wakeVddq.1", "vbatpOv.1", "sbPollTimer.1", "amuxConfig.1", "CONFIG.Write", "CONFIG.Read"},
         {0x030320FF, 0x02000000}, {}},
        // AMUX
        {"Amux", {"channel.list=33", "AMUX.Write", "asett.1", "AMUX.Write", "AMUX.Seq", "AMUX.Read"},
         {0x3B000021, 0x3B000061, 0x3A000000}, {"AMUX Reg Write,3B000061"}},
        // LPM configuration
        {"LPM Configuration", {"LPM.Write", "intTimer.list=1", "pollTime.list=4", "LPM.Write", "LPM.Read"},
         {0x1F00000F, 0x1F000088, 0x1E000000}, {}},
        {"LPM Configuration", {"goToLpm", "goToLpm.Seq", "wake", "wake.Seq", "LPM.Seq"}, {0x39000000, 0x3E000000},
         {"Go To LPM Reg Write,3900000F", "Wake Via SPI Reg Read,3C00000F", "LPM Config Reg Write,1F00000F"}},
        {"LPM Configuration", {"intTimer.list=15", "pollTime.list=0", "LPM.cell.7", "goToLpm.Seq", "wake.Seq"}, {},
         {"Go To LPM Reg Write,39000070", "Wake Via SPI Reg Read,3C000070"}},
        // Wetting levels
        {"SG Wetting Level 0", {"SG0-7.Write", "SG0-7.Seq", "SG5.list=2", "SG0-7.Write", "SG0-7.Read"},
         {0x0BDB6DB6, 0x0BD96DB6, 0x0A000000}, {"SG0-7 Wet Current Level Reg Write,BDB6DB6"}},
        {"SG Wetting Level 1", {"SG8-15.Write", "SG8-15.Read", "SG8-15.Seq"}, {0x0DDB6DB6, 0x0C000000},
         {"SG8-15 Wet Current Level Reg Write,DDB6DB6"}},
        {"SG Wetting Level 2", {"SG16-20.Write", "bulk.7", "SG16-20.Write", "SG16-20.Read", "SG16-20.Seq"},
         {0x0F006DB6, 0x0F007FFF, 0x0E000000}, {"SG16-20 Wet Current Level Reg Write,F007FFF"}},
        {"SP Wetting Level", {"SP0-7.Write", "SP8-11.Write", "bulk.0", "SP0-7.Write", "SP8-11.Write", "SP0-7.Read", "SP8-11.Read"},
         {0x09DB6DB6, 0x11000DB6, 0x09000000, 0x11000000, 0x08000000, 0x10000000}, {}},
        {"SP Wetting Level", {"SP11.list=7", "SP0.list=0", "SP0-7.Seq", "SP8-11.Seq"}, {},
         {"SP0-7 Wet Current Level Reg Write,9DB6DB0", "SP8-11 Wet Current Level Reg Write,11000FB6"}},
        {"SG Wetting Level 0", {"SG0-7.cell.23", "SG0-7.Write"}, {0x0B5B6DB6}, {}},
        // Fuses
        {"Fuses", {"FUSE1.cell.0", "FUSE1.cell.2", "FUSE1.Write", "FUSE1.Seq"}, {0xCF000038, 0xD5000001, 0xD3000005},
         {"Fuse 1 Reg Write,D3000005"}},
        {"Fuses", {"FUSE6.Write", "FUSE3.Read", "FUSE4.Read", "FUSE2.Read", "FUSE0.Read", "MIRROR.Read"},
         {0xCF000038, 0xD5000006, 0xD3000000, 0xCF000038, 0xC6000000, 0xC8000000, 0xCF000038, 0xC4000000, 0xC0000000,
          0xD4000000},
         {}},
        {"Fuses", {"intPulse", "passcodes", "writeFst", "burn", "burn.Seq", "readFst"},
         {0x47000000, 0x814D8A2F, 0x8119C6E3, 0x817B0352, 0xCF000038, 0xCF00003D, 0xCE000000}, {"Burn Fuse,CF00003D"}},
        // Test modes
        {"Test Mode 0", {"TM0.Read", "TM1.Read", "TM1.cell.0", "TM1.cell.1", "TM1.Write", "TM7.Read", "TM6.Write"},
         {0x80000000, 0x82000000, 0x83000003, 0x8E000000, 0x8D000000}, {}},
        {"Test Mode 0", {"leaveTm", "intPulse", "passcodes", "readAll"},
         {0x81000000, 0x47000000, 0x814D8A2F, 0x8119C6E3, 0x817B0352, 0x3C000000, 0x3C000000, 0x42000000, 0x42000000}, {}},
        {"Test Mode 1", {"TM8.Read", "TM8.Write", "TM13.cell.4", "TM13.Write", "TM11.Read", "TM12.Write"},
         {0x90000000, 0x91000000, 0x9F000010, 0x98000000, 0x9B000000}, {}},
        {"Test Mode 2", {"FST.Read", "FADDR.Read", "FDATA.Write", "FMIRROR.Read", "FCELL.Read", "FCELL.cell.7", "FCELL.Write"},
         {0xCE000000, 0xD0000000, 0xD3000000, 0xD4000000, 0xD6000000, 0xD7000080}, {}},
    };
    // FakeHost is reset after open, so anything the view sends while opening is left out of the
    // comparison. The steps are compared whole, so each case relies on SetUp leaving the module's
    // sequence empty.
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.group) + ": " + c.actions.front());
        SetUp();
        auto view = open(c.group);
        FakeHost::Reset();
        for (const std::string& a : c.actions)
            act(view.get(), a);
        EXPECT_EQ(FakeHost::Words(), c.words);
        EXPECT_EQ(Module().SequenceSteps(), c.steps);
    }
}

// Each of these nine views has a 21-bit SG register and a 12-bit SP register. A Read sends the
// read byte alone in the top byte, and Seq records read byte + 1 over the current cells. For
// Tristate, whose cells start all set, SG.Read sends 0x06000000 and SG.Seq records 0x071FFFFF.
TEST_F(LunmarkViewsTest, TheNineBitRegisterViews)
{
    struct Row
    {
        const char* group;
        std::uint32_t sgRead, spRead;
        const char* sgStep;
        const char* spStep;
        bool allSet;
    } rows[] = {
        {"Tristate", 0x06, 0x04, "SG Tristate Reg Write", "SP Tristate Reg Write", true},
        {"Cont Wet Enable", 0x18, 0x16, "SG Continuous Wetting Current Reg Write", "SP Continuous Wetting Current Reg Write", false},
        {"Interrupt Enable", 0x1C, 0x1A, "SG Interrupt Enable Reg Write", "SP Interrupt Enable Reg Write", true},
        {"LPM Wakeup Enable", 0x22, 0x20, "SGWU Reg Write", "SPWU Reg Write", true},
        {"LPM Comp Only", 0x26, 0x24, "SG Comparator Only Reg Write", "SP Comparator Only Reg Write", false},
        {"LPM VT Level", 0x2A, 0x28, "SG LPM VT Reg Write", "SP LPM VT Reg Write", false},
        {"LPM Poll Level", 0x2E, 0x2C, "SG Polling Current Level Reg Write", "SP Polling Current Level Reg Write", false},
        {"LPM Slow Poll", 0x32, 0x30, "SG Slow Polling Reg Write", "SP Slow Polling Reg Write", false},
        {"LPM Debounce", 0x36, 0x34, "SG Debounce Reg Write", "SP Debounce Reg Write", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        SetUp();
        auto view = open(row.group);
        for (const char* a : {"SG.Read", "SP.Read", "SG.Seq", "SP.Seq"})
            act(view.get(), a);
        // allSet marks the views whose cells start all set: 21 SG bits give 0x1FFFFF and 12 SP
        // bits give 0xFFF. The other views start at zero.
        const std::uint32_t sgData = row.allSet ? 0x1FFFFF : 0, spData = row.allSet ? 0xFFF : 0;
        EXPECT_EQ(FakeHost::Words(), (std::vector<std::uint32_t>{row.sgRead << 24, row.spRead << 24}));
        // QString::number in base 16 writes no leading zeros, matching how steps show words:
        // 0x071FFFFF becomes 71FFFFF.
        auto hex = [](std::uint32_t w) { return QString::number(w, 16).toUpper(); };
        EXPECT_EQ(Module().SequenceSteps(),
                  (QStringList{QLatin1String(row.sgStep) + QLatin1Char(',') + hex(((row.sgRead + 1) << 24) | sgData),
                               QLatin1String(row.spStep) + QLatin1Char(',') + hex(((row.spRead + 1) << 24) | spData)}));
        // Clear and Enable All touch one register's cells, send nothing and leave the two
        // unanswered reads pending.
        FakeHost::Reset();
        act(view.get(), "SG.Clear");
        EXPECT_EQ(cells(view.get(), 0), 0u);
        EXPECT_EQ(cells(view.get(), 1), spData);
        act(view.get(), "SP.EnableAll");
        EXPECT_EQ(cells(view.get(), 1), 0xFFFu);
        EXPECT_TRUE(FakeHost::Words().empty());
        EXPECT_TRUE(view->ReplyPending());
        EXPECT_TRUE(view->Model().Pending(0));
        EXPECT_TRUE(view->Model().Pending(1));
    }
}

// Each reply action in a case delivers one word to the view; cellsAfter is then compared with the
// model, not with the widgets.
struct PaintCase
{
    const char* group;
    std::vector<std::string> actions;
    std::vector<std::uint32_t> cellsAfter; // every register's cells, in table order
};

TEST_F(LunmarkViewsTest, RepliesPaintTheRegisterThatWasRead)
{
    // A reply is cut to the register's width. LPM Comp Only's 21-bit SG row takes 0x00300001 as
    // 0x100001, and its 12-bit SP row takes all ones as 0xFFF. The 18-bit Configuration row takes
    // all ones as 0x3FFFF, and the LPM row takes 0x1A5 as 0xA5. Amux keeps all eight bits of 0xC1
    // even though its bit 7 has no cell. Rows not read keep what they had, such as the SP wetting
    // row 0 at its starting 0xDB6DB6.
    const PaintCase cases[] = {
        {"Commands", {"SPSTATUS.Read", "reply 00C00001"}, {0x00C00001, 0, 0}},
        {"Commands", {"FAULT.Read", "reply 00001001"}, {0, 0x1001, 0}},
        {"Commands", {"SGSTATUS.Read", "reply FFFFFFFF"}, {0, 0, 0xFFFFFF}},
        {"Commands", {"wake", "reply FFFFFFFF", "readAll", "reply FFFFFFFF"}, {0, 0, 0}},
        {"LPM Comp Only", {"SG.cell.3", "SP.Read", "reply FFFFFFFF"}, {0x8, 0xFFF}},
        {"LPM Comp Only", {"SG.Read", "reply 00300001"}, {0x100001, 0}},
        // A reply while nothing is pending paints nothing; a failed or count-0 one ends nothing.
        {"Interrupt Enable", {"reply 0"}, {0x1FFFFF, 0xFFF}},
        {"Configuration", {"CONFIG.Read", "reply 00020000"}, {0x20000}},
        {"Configuration", {"CONFIG.Read", "reply FFFFFFFF"}, {0x3FFFF}},
        {"Amux", {"channel.list=3", "AMUX.Read", "reply 000000C1"}, {0xC1}},
        {"LPM Configuration", {"LPM.Read", "reply 000001A5"}, {0xA5}},
        {"SG Wetting Level 1", {"SG8-15.Read", "reply FFFFFFFF"}, {0xFFFFFF}},
        {"SG Wetting Level 2", {"SG16-20.Read", "reply 00001234"}, {0x1234}},
        {"SP Wetting Level", {"SP8-11.Read", "reply 00000FFF"}, {0xDB6DB6, 0xFFF}},
        // SP0-7 unanswered, then SP8-11: the next reply goes to SP0-7.
        {"SP Wetting Level", {"SP0-7.Read", "SP8-11.Read", "reply 00000000"}, {0, 0xDB6}},
        {"Fuses", {"MIRROR.Read", "reply FFFFFFFF"}, {0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"Fuses", {"FUSE5.Read", "reply 0000002A"}, {0, 0, 0, 0, 0, 0x2A, 0, 0}},
        {"Test Mode 0", {"TM5.Read", "reply 00000005"}, {0, 0, 0, 0, 0, 0x5, 0, 0}},
        {"Test Mode 0", {"TM0.Read", "TM1.Read", "reply 00000003"}, {1, 3, 0, 0, 0, 0, 0, 0}},
        {"Test Mode 1", {"TM9.Read", "TM13.Read", "reply 0000001F"}, {0, 0x1F, 0, 0, 0, 0}},
        {"Test Mode 2", {"FST.Read", "FDATA.Read", "reply 000000FF"}, {0xFF, 0, 0xFF, 0, 0}},
        // Commands that read without a row of their own set no flag, so their replies paint nothing.
        {"Fuses", {"passcodes", "readFst", "writeFst", "reply FFFFFFFF"}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Leaving test mode resets no row.
        {"Test Mode 0", {"TM1.cell.0", "leaveTm", "readAll", "reply FFFFFFFF"}, {0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(std::string(c.group) + ": " + c.actions.front());
        SetUp();
        auto view = open(c.group);
        for (const std::string& a : c.actions)
            act(view.get(), a);
        // Model values are gathered for every register in table order and compared with cellsAfter
        // as one vector.
        std::vector<std::uint32_t> got;
        for (int r = 0; r < view->Model().RegisterCount(); ++r)
            got.push_back(cells(view.get(), r));
        EXPECT_EQ(got, c.cellsAfter);
        // The cells show what the model holds.
        for (int r = 0; r < view->Model().RegisterCount(); ++r)
            for (int bit = 0; bit < view->Model().Spec().regs[r].Width(); ++bit) {
                // Bits without a cell widget, such as the Amux row's bit 7, are skipped; every
                // other cell must show the model's bit.
                if (CColorStatic* cell = view->Cell(r, bit)) {
                    EXPECT_EQ(cell->IsSet(), view->Model().Bit(r, bit)) << r << "/" << bit;
                }
            }
    }
}

// Replies and bulk buttons change the model and its cells only; lists and radio buttons keep the
// user's choice. After choosing channel 3 on Amux, a reply of 0x81 leaves the list at index 3 and
// asett.0 checked.
TEST_F(LunmarkViewsTest, EditorsAreNotMovedByRepliesAndHiddenBitsTravel)
{
    auto amux = open("Amux");
    act(amux.get(), "channel.list=3");
    act(amux.get(), "AMUX.Read");
    act(amux.get(), "reply 00000081");
    EXPECT_EQ(amux->findChild<QComboBox*>(QStringLiteral("channel.list"))->currentIndex(), 3);
    EXPECT_TRUE(amux->findChild<QRadioButton*>(QStringLiteral("asett.0"))->isChecked());
    // Bit 7 has no cell, yet the model keeps it from the reply, and the next Write sends it as
    // part of 0x3B000081.
    EXPECT_EQ(amux->Cell(0, 7), nullptr);
    FakeHost::Reset();
    act(amux.get(), "AMUX.Write");
    act(amux.get(), "reply 00000081"); // its echo: the views below read after it
    act(amux.get(), "AMUX.Seq");
    EXPECT_EQ(FakeHost::Words(), std::vector<std::uint32_t>{0x3B000081});
    EXPECT_EQ(Module().SequenceSteps(), QStringList{"AMUX Reg Write,3B000081"});

    // 0x20000 sets only bit 17, the SBPOLL TIME cell, yet the sbPollTimer radio buttons stay on
    // their first choice.
    auto config = open("Configuration");
    act(config.get(), "CONFIG.Read");
    act(config.get(), "reply 00020000");
    EXPECT_TRUE(config->findChild<QRadioButton*>(QStringLiteral("sbPollTimer.0"))->isChecked());

    // After an all-ones reply, each of the eight lists SG8 to SG15 still shows 16ma.
    auto wet = open("SG Wetting Level 1");
    act(wet.get(), "SG8-15.Read");
    act(wet.get(), "reply FFFFFFFF");
    for (int k = 8; k < 16; ++k)
        EXPECT_EQ(wet->findChild<QComboBox*>(QStringLiteral("SG%1.list").arg(k))->currentText(), QStringLiteral("16ma"));

    // The LPM lists keep their times after a reply; Write sends the cells the reply painted.
    auto lpm = open("LPM Configuration");
    act(lpm.get(), "LPM.Read");
    act(lpm.get(), "reply 000000A5");
    EXPECT_EQ(lpm->findChild<QComboBox*>(QStringLiteral("pollTime.list"))->currentText(), QStringLiteral("64ms (def)"));
    EXPECT_EQ(lpm->findChild<QComboBox*>(QStringLiteral("intTimer.list"))->currentText(), QStringLiteral("Off (def)"));
    FakeHost::Reset();
    act(lpm.get(), "LPM.Write");
    EXPECT_EQ(FakeHost::Words(), std::vector<std::uint32_t>{0x1F0000A5});

    // A bulk button paints the cells, not the lists.
    auto wet2 = open("SG Wetting Level 2");
    act(wet2.get(), "bulk.7");
    EXPECT_EQ(cells(wet2.get(), 0), 0x7FFFu);
    for (int k = 16; k <= 20; ++k)
        EXPECT_EQ(wet2->findChild<QComboBox*>(QStringLiteral("SG%1.list").arg(k))->currentText(), QStringLiteral("16ma"));

    // A second set-up changes nothing.
    act(wet.get(), "SG8.list=0");
    wet->hide();
    wet->show();
    EXPECT_EQ(wet->findChild<QComboBox*>(QStringLiteral("SG8.list"))->count(), 8);
    EXPECT_EQ(wet->findChild<QComboBox*>(QStringLiteral("SG8.list"))->currentIndex(), 0);
}

// A command of several words sends every one of them, whatever the host made of the earlier ones.
TEST_F(LunmarkViewsTest, MultiWordCommandsSendEveryWordWhenSendsFail)
{
    // Every send in these cases is answered false. A fuse row read still sends both of its words,
    // and readAll still sends all six.
    const WordCase cases[] = {
        {"Commands", {"readAll"}, {0x3C000000, 0x3C000000, 0x42000000, 0x42000000, 0x3E000000, 0x3E000000}, {}},
        {"Fuses", {"passcodes"}, {0x814D8A2F, 0x8119C6E3, 0x817B0352}, {}},
        {"Fuses", {"FUSE2.Write"}, {0xCF000038, 0xD5000002, 0xD3000000}, {}},
        {"Fuses", {"FUSE3.Read"}, {0xCF000038, 0xC6000000}, {}},
        {"Test Mode 0", {"passcodes", "readAll"},
         {0x814D8A2F, 0x8119C6E3, 0x817B0352, 0x3C000000, 0x3C000000, 0x42000000, 0x42000000}, {}},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.group) + ": " + c.actions.front());
        SetUp();
        auto view = open(c.group);
        FakeHost::Reset();
        // Set after Reset, because Reset puts the answer back to true.
        FakeHost::SetResult(false);
        for (const std::string& a : c.actions)
            act(view.get(), a);
        EXPECT_EQ(FakeHost::Words(), c.words);
        // Nothing is left waiting for a reply to a word that was not sent.
        EXPECT_FALSE(view->ReplyPending());
    }
}

// The Amux channel list has 36 entries without the marker and 46 with it. The marker is written
// before the second view opens; the first view was opened without it.
TEST_F(LunmarkViewsTest, TestModeChannelsNeedTheMarkerFile)
{
    auto plain = open("Amux");
    auto* combo = plain->findChild<QComboBox*>(QStringLiteral("channel.list"));
    ASSERT_EQ(combo->count(), 36);
    EXPECT_EQ(combo->itemText(35), QStringLiteral("Voltage at SG5 terminal / 6"));

    QFile marker(TestEnvironment::driveC() + QStringLiteral("/LunmarkTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto test = open("Amux");
    combo = test->findChild<QComboBox*>(QStringLiteral("channel.list"));
    ASSERT_EQ(combo->count(), 46);
    // Past index 35, the list index and the channel code in the low six bits part ways. Indices
    // 36, 39 and 40 give 32, 35 and 36; index 43 gives 36 as index 40 does; indices 44 and 45 give
    // 40 and 41.
    const std::pair<int, std::uint32_t> codes[] = {{36, 32}, {39, 35}, {40, 36}, {43, 36}, {44, 40}, {45, 41}};
    for (auto [index, code] : codes) {
        act(test.get(), "channel.list=" + std::to_string(index));
        EXPECT_EQ(test->Model().Value(0) & 0x3F, code) << index;
    }
    EXPECT_EQ(combo->itemText(44), QStringLiteral("3.1v Reference voltage"));
}

// Spot checks of captions, titles and default texts against the forms, including a \r\n break kept
// inside a caption.
TEST_F(LunmarkViewsTest, CaptionsAndDefaultTextsFollowTheForms)
{
    auto tristate = open("Tristate");
    EXPECT_EQ(tristate->Cell(0, 20)->GetWindowText(), QStringLiteral("SG20"));
    EXPECT_EQ(tristate->Model().Spec().regs[1].title,
              QStringLiteral("SP Tristate Register (Clear to untristate, highlight blue to tristate)"));
    EXPECT_EQ(tristate->Model().Spec().regs[1].defaultText, QStringLiteral("Default = Tristate (highlighted)"));
    auto poll = open("LPM Poll Level");
    EXPECT_EQ(poll->Model().Spec().regs[1].title,
              QStringLiteral("SP LPM Current Level Register (Clear to use LPM Current level, highlighted blue to use Iwet level)"));
    auto wake = open("LPM Wakeup Enable");
    EXPECT_EQ(wake->Model().Spec().regs[1].title,
              QStringLiteral("SP Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)"));
    auto commands = open("Commands");
    EXPECT_EQ(commands->Cell(0, 22)->GetWindowText(), QStringLiteral("intflg"));
    EXPECT_EQ(commands->Cell(1, 9)->GetWindowText(), QStringLiteral("Hash Fault"));
    EXPECT_EQ(commands->Cell(2, 23)->GetWindowText(), QStringLiteral("Fault Status"));
    auto fuses = open("Fuses");
    EXPECT_EQ(fuses->Cell(3, 5)->GetWindowText(), QStringLiteral("Wafer X [2]"));
    EXPECT_EQ(fuses->Cell(5, 4)->GetWindowText(), QStringLiteral("Wafer Y [6]"));
    auto lpm = open("LPM Configuration");
    auto* poll_list = lpm->findChild<QComboBox*>(QStringLiteral("pollTime.list"));
    // The poll list starts on its default entry, the text LabelTable holds at index 147.
    EXPECT_EQ(poll_list->currentText(), QStringLiteral("64ms (def)"));
    EXPECT_EQ(poll_list->itemText(4), QStringLiteral("32ms"));
    EXPECT_EQ(lpm->findChild<QComboBox*>(QStringLiteral("intTimer.list"))->itemText(15), QStringLiteral("512ms"));
    auto sp = open("SP Wetting Level");
    EXPECT_EQ(sp->Cell(1, 11)->GetWindowText(), QStringLiteral("SP11 Bit\r\n 2"));
    EXPECT_EQ(sp->findChild<QComboBox*>(QStringLiteral("SP3.list"))->itemText(0), QStringLiteral("2mA"));
}

// The group map in listing order: class and form of every group.
TEST_F(LunmarkViewsTest, GroupsMapToTheirClassesAndForms)
{
    // Groups in listing order, with the class and form number each view reports through FormId.
    // The views are built without InitialUpdate, since only FormId is read.
    const std::tuple<const char*, const char*, int> expected[] = {
        {"Commands", "CLunmarkCommandsView", 2320},
        {"Configuration", "CLunmarkConfigView", 2321},
        {"Tristate", "CLunmarkSgtristateView", 2336},
        {"SG Wetting Level 0", "CLunmarkSgWetLevel0View", 2338},
        {"SG Wetting Level 1", "CLunmarkSgWetLevel1View", 2339},
        {"SG Wetting Level 2", "CLunmarkSgWetLevel2View", 999},
        {"SP Wetting Level", "CLunmarkSpWetLevelView", 2343},
        {"Cont Wet Enable", "CLunmarkContWetEnView", 2322},
        {"Interrupt Enable", "CLunmarkIntEnView", 2325},
        {"LPM Configuration", "CLunmarkLpmConfigView", 2327},
        {"LPM Wakeup Enable", "CLunmarkWakeupView", 2349},
        {"LPM Comp Only", "CLunmarkCompOnlyView", 2326},
        {"LPM VT Level", "CLunmarkLpmVtLevelView", 2330},
        {"LPM Poll Level", "CLunmarkLpmPollLevelView", 2328},
        {"LPM Slow Poll", "CLunmarkLpmSlowPollView", 2329},
        {"LPM Debounce", "CLunmarkLpmDebounceView", 2341},
        {"Amux", "CLunmarkAmuxView", 2319},
        {"Sequencial Commands", "CLunmarkSequenceView", 2332},
        {"Test Mode 0", "CLunmarkTmView", 2344},
        {"Test Mode 1", "CLunmarkTestMode1View", 2345},
        {"Test Mode 2", "CLunmarkTestMode2View", 2346},
        {"Fuses", "CLunmarkFuseView", 2323},
        {"SG Configuration", "CLunmarkSgConfigView", 2333},
        {"SP Configuration", "CLunmarkSpConfigView", 2342},
        {"Test Mode Support", "CLunmarkTmSupport0View", 2347},
    };
    const auto& groups = lunmark::Groups();
    // The sizes must match first, so expected[i] below stays in range.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& [name, cls, form] = expected[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(QLatin1String(groups[i].name), QLatin1String(name));
        EXPECT_EQ(QLatin1String(groups[i].viewClass->className()), QLatin1String(cls));
        std::unique_ptr<QObject> object(groups[i].viewClass->newInstance(Q_ARG(QWidget*, nullptr)));
        EXPECT_EQ(static_cast<CTemplateABaseView*>(object.get())->FormId(), form);
    }
}

// Every cell caption of the irregular rows, bit 0 first, as the forms have them.
TEST_F(LunmarkViewsTest, CaptionsOfEveryIrregularRow)
{
    // Captions are joined with '|', so an empty caption shows as nothing after its separator. The
    // Amux row ends in an empty eighth caption, matching the missing cell for its bit 7.
    struct Row
    {
        const char* group;
        int reg;
        const char* title;
        const char* captions; // joined with '|'
    } rows[] = {
        {"Commands", 0, "Read Status Register SP",
         "SP0|SP1|SP2|SP3|SP4|SP5|SP6|SP7|SP8|SP9|SP10|SP11|X|X|X|X|X|X|X|X|X|X|intflg|Fault Status"},
        {"Commands", 1, "Fault Status Register",
         "POR|SPI Wake|WAKE_B Wake|INT_B Wake|OT|Temp Flag|VBATP OV|VBATP UV|x|Hash Fault|SPI Error|x|intflg"},
        {"Commands", 2, "Read Status Register SG",
         "SG0|SG1|SG2|SG3|SG4|SG5|SG6|SG7|SG8|SG9|SG10|SG11|SG12|SG13|SG14|SG15|SG16|SG17|SG18|SG19|SG20|X|intflg|"
         "Fault Status"},
        {"Configuration", 0, "Device Configuration Register",
         "SP0|SP1|SP2|SP3|SP4|SP5|SP6|SP7|SP8|SP9|SP10|SP11|A CONFIG 0|A CONFIG 1|INT_B Out|WAKE_B VDDQ Check|"
         "VBATP OV Disable|SBPOLL TIME"},
        {"LPM Configuration", 0, "LPM Configuration Register", "poll 0|poll 1|poll 2|poll 3|Int 0|Int 1|Int 2|Int 3"},
        {"Amux", 0, "AMUX Register", "ASEL 0|ASEL 1|ASEL 2|ASEL 3|ASEL 4|ASEL 5|ASETT 0|"},
        {"SG Wetting Level 2", 0, "Wetting Current Level 2 Register SG",
         "SG16 Bit 0|SG16 Bit 1|SG16 Bit 2|SG17 Bit 0|SG17 Bit 1|SG17 Bit 2|SG18 Bit 0|SG18 Bit 1|SG18 Bit 2|"
         "SG19 Bit 0|SG19 Bit 1|SG19 Bit 2|SG20 Bit 0|SG20 Bit 1|SG20 Bit 2"},
        {"SP Wetting Level", 1, "Wetting Current Level 1 SP",
         "SP8 Bit\r\n 0|SP8 Bit\r\n 1|SP8 Bit\r\n 2|SP9 Bit\r\n 0|SP9 Bit\r\n 1|SP9 Bit\r\n 2|SP10 Bit\r\n 0|"
         "SP10 Bit\r\n 1|SP10 Bit\r\n 2|SP11 Bit\r\n 0|SP11 Bit\r\n 1|SP11 Bit\r\n 2"},
        {"Fuses", 0, "FUSE 0", "Unused|Lock (Write)|Parity (Write)|BG [0]|BG [1]|BG [2]"},
        {"Fuses", 1, "FUSE 1", "4MHz Trim [0]|4MHz Trim [1]|4MHz Trim [2]|4MHz Trim [3]|Unused|Unused"},
        {"Fuses", 2, "FUSE 2", "bias [0]|bias [1]|bias [2]|bias [3]|Wafer ID [0]|Wafer ID [1]"},
        {"Fuses", 3, "FUSE 3", "Wafer ID [2]|Wafer ID [3]|Wafer ID [4]|Wafer X [0]|Wafer X [1]|Wafer X [2]"},
        {"Fuses", 4, "FUSE 4", "Wafer X [3]|Wafer X [4]|Wafer X [5]|Wafer X [6]|Wafer Y [0]|Wafer Y [1]"},
        {"Fuses", 5, "FUSE 5", "Wafer Y [2]|Wafer Y [3]|Wafer Y [4]|Wafer Y [5]|Wafer Y [6]|Unused"},
        {"Fuses", 6, "FUSE 6", "LPM OSC [0]|LPM OSC [1]|LPM OSC [2]|LPM OSC [3]|Unused|Unused"},
        {"Fuses", 7, "FUSE Parity and Lock", "FMADDR 0|FMADDR 1|FMADDR 2|0|0|FLOCK|FPARITY|FERR"},
        {"Test Mode 0", 0, "PASSCODE - TM0", "TM Enable"},
        {"Test Mode 0", 1, "TM1 - Test SCAN", "Scan|IDDQ"},
        {"Test Mode 0", 2, "TM2 - Test Digital Mux", "DTM0|DTM1|DTM2|DTM3|DTM4|DTM5|DTM6|DTM7"},
        {"Test Mode 0", 3, "TM3 - SM",
         "SP Select|CC0|CC1|CC2|CC3|CC4|Override I Wet0|Override I Wet1|Override I Wet2|1mA Poll|10|11|Spare|13|14|15|"
         "Test I SM En"},
        {"Test Mode 0", 4, "TM4 - Test Ctl",
         "Fast Time|Disable Filters|1mA|LPM Quiet|4|UV Mask|6|7|Tactive poll 2x|Poll I 2x"},
        {"Test Mode 0", 5, "TM5 - Test Rev ID", "Rev ID 0|Rev ID 1|Rev ID 2|Rev ID 3"},
        {"Test Mode 0", 6, "TM6 - Test Comp4V", "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23"},
        {"Test Mode 0", 7, "TM7 - Test Comp LV", "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23"},
        {"Test Mode 1", 0, "TM8 - Test Temp",
         "Tlim Sens En 0|Tlim Sens EN 1|2|3|Twan EN|Tlim Thresh 0|Tlim Thresh 1|7|8|Twan old|Enable Tlim TM"},
        {"Test Mode 1", 1, "TM9 - Test CRC",
         "CRC 0|CRC 1|CRC 2|CRC 3|CRC 4|CRC 5|CRC 6|CRC 7|CRC 8|CRC 9|CRC 10|CRC 11|Enable Bit flip|Disable CRC"},
        {"Test Mode 1", 2, "TM10 - Test Regulator",
         "bias En|vref4 en|vv2p5 en|bg en|vreg5 lpm en|vreg 8p5 en|in1u tm en|mon CP en|Cpump en|v5ish en|mon uv en|"
         "v2p5d lpm en|Enable Overrides|mon Vddq en|mon Vddq OR|vddq comp OR|vddq comp Out|mon vddq INT"},
        {"Test Mode 1", 3, "TM11- Test delta V", "Enable dV TM"},
        {"Test Mode 1", 4, "TM12 - Test iref", "0"},
        {"Test Mode 1", 5, "TM13 - Test Main OSC", "FM Step|FM Dev|FM TM En|FM Enable|En Main OSC"},
        {"Test Mode 2", 0, "Fuse State", "FST 0|FST 1|FST 2|FSTM|FMSK 0|FMSK 1|FTST|FTH"},
        {"Test Mode 2", 1, "Fuse Address", "FADDR 0|FADDR 1|FADDR 2|0|FTIMER 0|FTIMER 1|FTIMER 2|FTIMER 3"},
        {"Test Mode 2", 2, "Fuse Data", "FMRData 0|FMRData 1|FMRData 2|FMRData 3|FMRData 4|FMRData 5|0|0"},
        {"Test Mode 2", 3, "Fuse Mirror", "FMADDR 0|FMADDR 1|FMADDR 2|0|0|FLOCK|FPARITY|FERR"},
        {"Test Mode 2", 4, "Fuse Cell Param", "FPOL|FPOL ERR|FTRIM 0|FTRIM 1|FTRIM 2|FTRIM 3|FTRIM 4|FTST ERR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.group) + " / " + row.title);
        std::unique_ptr<QObject> object(classOf(row.group)->newInstance(Q_ARG(QWidget*, nullptr)));
        // at() throws for a row the view does not have, which gtest reports as a failure of this
        // test.
        const RegisterSpec& reg = static_cast<CTemplateABaseView*>(object.get())->Model().Spec().regs.at(row.reg);
        EXPECT_EQ(reg.title, QLatin1String(row.title));
        QStringList got;
        for (const QString& c : reg.captions)
            got << c;
        EXPECT_EQ(got.join(QLatin1Char('|')), QLatin1String(row.captions));
    }
}

// The commands of "PASSCODE - TM0" sit in that register's box, beside its Read.
TEST_F(LunmarkViewsTest, TestModeCommandsSitInThePasscodeBox)
{
    // The four Test Mode 0 commands must be children of the TM0 box. readAll must not be in it,
    // and no box may carry the title Test Mode.
    auto view = open("Test Mode 0");
    auto* box = view->findChild<QGroupBox*>(QStringLiteral("TM0"));
    ASSERT_NE(box, nullptr);
    for (const char* name : {"TM0.Read", "leaveTm", "intPulse", "passcodes"})
        EXPECT_NE(box->findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("readAll")), nullptr);
    for (QGroupBox* b : view->findChildren<QGroupBox*>())
        EXPECT_NE(b->title(), QStringLiteral("Test Mode")) << "no box of its own";
}

// At the size a view gets in the main window, no caption is cut off: every cell is as wide as
// its widest word and as high as its wrapped lines, and its tool tip holds the full caption.
// Nothing needs a sideways scroll bar.
TEST_F(LunmarkViewsTest, EveryCaptionIsReadableAndNothingScrollsSideways)
{
    // The marker file is written first, so the test-mode groups and the longer Amux list are laid
    // out too.
    QFile marker(TestEnvironment::driveC() + QStringLiteral("/LunmarkTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    int checked = 0;
    for (const GroupEntry& g : lunmark::Groups()) {
        SCOPED_TRACE(g.name);
        auto view = open(g.name);
        view->resize(900, 650);
        // Lets the resize, and the layout it triggers, take effect before any size is measured.
        QApplication::processEvents();
        if (auto* scroll = view->findChild<QScrollArea*>()) {
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
        for (int r = 0; r < view->Model().RegisterCount(); ++r)
            for (int bit = 0; bit < view->Model().Spec().regs[r].Width(); ++bit) {
                CColorStatic* cell = view->Cell(r, bit);
                if (!cell)
                    continue;
                // Captions hold \r\n breaks. Written as \n they wrap the way boundingRect measures
                // them, and the tool tip must hold this form.
                QString text = cell->GetWindowText();
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                // Two pixels come off each side: a contents rect 60 pixels wide leaves 56 for the
                // text.
                const QRect room = cell->contentsRect().adjusted(2, 0, -2, 0);
                const QRect need = cell->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
                EXPECT_LE(need.width(), room.width()) << text.toStdString();
                EXPECT_LE(need.height(), room.height()) << text.toStdString();
                EXPECT_EQ(cell->toolTip(), text);
                ++checked;
            }
    }
    // More than 400 cells must have been measured, so a pass that reached no cells cannot succeed.
    EXPECT_GT(checked, 400);
}

// A register that wraps onto several lines keeps its cells one height, whichever line holds
// a caption of two lines ("Fault Status" on the Commands view's status rows), at any width.
TEST_F(LunmarkViewsTest, CellsOfOneRegisterHaveOneHeight)
{
    // At each width, one register's cells may have at most one distinct height, while their
    // distinct y positions count its lines. multiLine must end above zero, so at least one
    // register did wrap.
    QFile marker(TestEnvironment::driveC() + QStringLiteral("/LunmarkTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    int multiLine = 0;
    for (const GroupEntry& g : lunmark::Groups()) {
        auto view = open(g.name);
        for (int width : {700, 900, 1300}) {
            SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(width));
            view->resize(width, 650);
            QApplication::processEvents();
            for (int r = 0; r < view->Model().RegisterCount(); ++r) {
                std::set<int> heights;
                std::set<int> lines;
                for (int bit = 0; bit < view->Model().Spec().regs[r].Width(); ++bit)
                    if (CColorStatic* cell = view->Cell(r, bit)) {
                        heights.insert(cell->height());
                        lines.insert(cell->y());
                    }
                EXPECT_LE(heights.size(), 1u) << view->Model().Spec().regs[r].key.toStdString();
                if (lines.size() > 1)
                    ++multiLine;
            }
        }
    }
    EXPECT_GT(multiLine, 0) << "no register of several lines was looked at";
}

// Each level list stands under its own input's three cells, in both wetting layouts.
TEST_F(LunmarkViewsTest, LevelListsStandUnderTheirInputsCells)
{
    // Each level list's group box, named by its editor key, is checked against the three cells
    // from e.lsb to e.lsb + 2. The box must start at or below the low cell's bottom and less than
    // three cell heights under it. Its span must reach from no further right than the high cell's
    // centre to no further left than the low cell's centre.
    for (const char* group : {"SG Wetting Level 0", "SG Wetting Level 2", "SP Wetting Level"}) {
        SCOPED_TRACE(group);
        auto view = open(group);
        view->resize(900, 650);
        QApplication::processEvents();
        const ViewSpec& spec = view->Model().Spec();
        for (const EditorSpec& e : spec.editors) {
            auto* box = view->findChild<QGroupBox*>(e.key);
            ASSERT_NE(box, nullptr) << e.key.toStdString();
            // QRect::bottom and right are the last pixel inside, top + height - 1, so a box placed
            // right under a cell has top equal to that cell's bottom + 1.
            const QRect list(box->mapTo(view.get(), QPoint(0, 0)), box->size());
            CColorStatic* low = view->Cell(e.reg, e.lsb);
            CColorStatic* high = view->Cell(e.reg, e.lsb + 2);
            const QRect lowCell(low->mapTo(view.get(), QPoint(0, 0)), low->size());
            const QRect highCell(high->mapTo(view.get(), QPoint(0, 0)), high->size());
            EXPECT_GE(list.top(), lowCell.bottom()) << e.key.toStdString();
            EXPECT_LE(list.left(), highCell.center().x()) << e.key.toStdString();
            EXPECT_GE(list.right(), lowCell.center().x()) << e.key.toStdString();
            EXPECT_LT(list.top() - lowCell.bottom(), 3 * lowCell.height()) << e.key.toStdString();
        }
    }
}

// Read bytes are even and write bytes follow them; a register address means one register
// everywhere in the plug-in.
TEST_F(LunmarkViewsTest, RegisterMapIsConsistent)
{
    // Read bytes from every view, each mapped to the titles used for it; a title seen twice under
    // one byte counts once.
    std::map<int, std::set<QString>> titlesByRead;
    for (const GroupEntry& g : lunmark::Groups()) {
        std::unique_ptr<QObject> object(g.viewClass->newInstance(Q_ARG(QWidget*, nullptr)));
        auto* view = static_cast<CTemplateABaseView*>(object.get());
        for (const RegisterSpec& r : view->Model().Spec().regs) {
            SCOPED_TRACE(r.title.toStdString());
            ASSERT_GE(r.readByte, 0);
            EXPECT_EQ(r.readByte % 2, 0);
            // Fuse rows are written through the 0xD5 and 0xD3 words, so only their write byte is
            // exempt from being read + 1.
            if (r.writeByte >= 0 && r.key.left(4) != QLatin1String("FUSE")) {
                EXPECT_EQ(r.writeByte, r.readByte + 1);
            }
            if (r.buttons & SeqButton) {
                EXPECT_FALSE(r.seqName.isEmpty());
            }
            titlesByRead[r.readByte].insert(r.title);
        }
    }
    for (const auto& [read, titles] : titlesByRead) {
        if (read == 0xD4) { // the fuse mirror, shown by the fuse view and by Test Mode 2
            EXPECT_EQ(titles, (std::set<QString>{"FUSE Parity and Lock", "Fuse Mirror"}));
        } else {
            EXPECT_EQ(titles.size(), 1u) << "read byte " << read;
        }
    }
    // TM7 reads at 0x8E, as its Read word 0x8E000000 shows, and TM8 reads at 0x90.
    EXPECT_EQ(titlesByRead.count(0x90), 1u); // TM8
    EXPECT_EQ(titlesByRead[0x8E], std::set<QString>{"TM7 - Test Comp LV"});
}

// Indices whose texts appear in the views, the sequence steps and the saved file: 121 to 123 are
// the Wait and Set Data names a saved sequence holds, and 147 and 148 are the default entries of
// the LPM lists.
TEST(LunmarkLabelTest, EntriesTheViewsRunnerAndFileDependOn)
{
    using lunmark::LabelTable;
    const std::pair<int, const char*> entries[] = {
        {0, "All Functions Disabled"}, {21, "Voltage at SG20"}, {22, "Voltage at SP0"}, {33, "Voltage at SP11"},
        {35, "Voltage at SG5 terminal / 6"}, {45, "Vptat"}, {53, "AMUX Reg Write"},
        {67, "SG Continuous Wetting Current Reg Write"}, {86, "SP LPM VT Reg Write"},
        {87, "SG0-7 Wet Current Level Reg Write"}, {91, "SP8-11 Wet Current Level Reg Write"}, {96, "SPI Check"},
        {100, "SGWUD Reg Write"}, {101, "Goto Flash Mode"}, {104, "Goto Reset Mode"}, {108, "Burn Fuse"},
        {109, "Fuse 0 Reg Write"}, {117, "Fuse 8 Reg Write"}, {119, "Assert Safeb Pin"}, {120, "Multiple Commands"},
        {121, "Wait"}, {122, "Set Data 0 High"}, {123, "Set Data 0 Low"}, {124, "2mA"}, {125, "6ma"}, {131, "20ma"},
        {132, "3ms"}, {140, "32ms"}, {147, "64ms (def)"}, {148, "Off (def)"}, {156, "4ms"}, {163, "512ms"},
    };
    for (auto [index, text] : entries)
        EXPECT_EQ(LabelTable::Text(index), QLatin1String(text)) << index;
    // Text at 163 and none at 164 mark the table's end, and a negative index also gives a null
    // string.
    EXPECT_TRUE(LabelTable::Text(164).isNull());
    EXPECT_TRUE(LabelTable::Text(-1).isNull());
}

} // namespace
