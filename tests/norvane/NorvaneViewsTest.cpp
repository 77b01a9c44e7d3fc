// The views of both builds, built from their tables, driven through their widgets.

#include "FakeHost.h"
#include "ModuleFixture.h"
#include "NorvaneTestSupport.h"

#include "CColorStatic.h"
#include "SequencePanel.h"
#include "SwitchLabels.h"
#include "TemplateAModule.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace templatea;
using namespace norvanetest;

namespace {

// Which builds a case holds for.
enum BuildMask : unsigned { N = 1, M = 2, Both = 3 };

// Tests that loop over cases call SetUp() again before each case, so every case starts from the
// fixture's fresh state rather than what the previous case left.
class NorvaneViewsTest : public ModuleFixture
{
protected:
    // Collects every register's current value, from index 0 up to RegisterCount, in the model's
    // order; PaintCase::cellsAfter is compared against this vector.
    static std::vector<std::uint32_t> cellsOf(CTemplateABaseView* view)
    {
        std::vector<std::uint32_t> out;
        for (int r = 0; r < view->Model().RegisterCount(); ++r)
            out.push_back(view->Model().Value(r));
        return out;
    }
};

// One scripted run. builds is a BuildMask, actions are ViewDriver commands applied in order, words
// is the exact sequence FakeHost must have seen, and steps is the list of steps the module must
// hold afterwards.
struct WordCase
{
    unsigned builds;
    const char* group;
    std::vector<std::string> actions;
    std::vector<std::uint32_t> words;
    QStringList steps;
};

// The Write, Read and "> Seq" examples, run against each build they hold for.
TEST_F(NorvaneViewsTest, ButtonsSendTheirWordsAndRecordTheirSteps)
{
    // Worked example: in the first case SG.Write sends 0x1D003FFF, whose 0x3FFF sets 14 bits, one
    // per SG cell, and SP.Write sends 0xFF for 8 SP cells, so both registers start with every cell
    // set. "> Seq" actions only record a step, so those cases expect no words. Within a register,
    // the Read word's high byte is one below the Write word's, as in Configuration's 0x03 and
    // 0x02.
    const WordCase cases[] = {
        // Bit registers: 14 SG and 8 SP cells.
        {Both, "Interrupt Enable", {"SG.Write", "SP.Write"}, {0x1D003FFF, 0x1B0000FF}, {}},
        {Both, "Tristate", {"SG.Write", "SP.Write"}, {0x07003FFF, 0x050000FF}, {}},
        {Both, "LPM Wakeup Enable", {"SG.Write", "SP.Write"}, {0x23003FFF, 0x210000FF}, {}},
        {Both, "LPM Comp Only", {"SG.Write", "SP.Write"}, {0x27000000, 0x25000000}, {}},
        {Both, "LPM Comp Only", {"SG.EnableAll", "SG.Seq"}, {}, {"SG Comparator Only Reg Write,27003FFF"}},
        {Both, "Cont Wet Enable", {"SP.cell.0", "SP.Seq", "SG.EnableAll", "SP.Seq"}, {},
         {"SP Continuous Wetting Current Reg Write,17000001", "SP Continuous Wetting Current Reg Write,17000001"}},
        {Both, "LPM Debounce", {"SP.EnableAll", "SP.Write", "SP.Clear", "SP.Write", "SG.Read"},
         {0x350000FF, 0x35000000, 0x36000000}, {}},
        // Commands: one status register and the fault register.
        {Both, "Commands", {"STATUS.Read", "FAULT.Read", "readAll"},
         {0x3E000000, 0x42000000, 0x3E000000, 0x3E000000, 0x42000000, 0x42000000}, {}},
        {Both, "Commands", {"goToLpm", "wake", "intPulse", "spiCheck", "reset"},
         {0x39000000, 0x3E000000, 0x47000000, 0, 0x49000000}, {}},
        {Both, "Commands", {"goToLpm.Seq", "wake.Seq", "intPulse.Seq", "spiCheck.Seq", "reset.Seq"}, {},
         {"Go To LPM Reg Write,39000000", "Wake Via SPI Reg Read,3E000000", "Interrupt Pulse Request,47000000",
          "SPI Check,0", "Software Reset,49000000"}},
        // Both status "> Seq" words carry status cells 0..7, whichever register they read.
        {Both, "Commands", {"STATUS.cell.0", "STATUS.cell.14", "STATUS.Seq", "FAULT.Seq"}, {},
         {"Status Reg Read,3E000001", "Fault Status Reg Read,42000001"}},
        // Configuration: 14 cells, starting as 0x08FF.
        {Both, "Configuration", {"CONFIG.Write", "CONFIG.Read"}, {0x030008FF, 0x02000000}, {}},
        {Both, "Configuration", {"intbOutput.1", "wakeVddq.1", "vbatpOv.1", "sbPollTimer.1", "CONFIG.Write", "CONFIG.Seq"},
         {0x030034FF}, {"Device Config Reg Write,30034FF"}},
        {N, "Configuration", {"amuxConfig.1", "CONFIG.Write", "amuxConfig.2", "CONFIG.Write", "amuxConfig.0", "CONFIG.Write"},
         {0x03000AFF, 0x03000BFF, 0x030008FF}, {}},
        {M, "Configuration", {"CONFIG.cell.9", "CONFIG.Write"}, {0x03000AFF}, {}},
        // AMUX: bit 7 is written as 0, even after a reply set it.
        {Both, "Amux", {"channel.list=15", "AMUX.Write"}, {0x3B00000F}, {}},
        {Both, "Amux", {"asett.1", "channel.list=15", "AMUX.Write", "reply 4F", "AMUX.Seq", "AMUX.Read", "reply FF", "AMUX.Write"},
         {0x3B00004F, 0x3A000000, 0x3B00007F}, {"AMUX Reg Write,3B00004F"}},
        {N, "Amux", {"channel.list=24", "AMUX.Write"}, {0x3B000018}, {}},
        // LPM configuration.
        {Both, "LPM Configuration", {"LPM.Write", "LPM.Read"}, {0x1F00000F, 0x1E000000}, {}},
        {N, "LPM Configuration", {"intTimer.list=1", "LPM.Write", "pollTime.list=8", "LPM.Write"}, {0x1F00008F, 0x1F000084}, {}},
        {Both, "LPM Configuration", {"goToLpm", "goToLpm.Seq", "LPM.Seq"}, {0x39000000},
         {"Go To LPM Reg Write,3900000F", "LPM Config Reg Write,1F00000F"}},
        {N, "LPM Configuration", {"LPM.cell.7", "wake", "wake.Seq"}, {0x3E000000}, {"Wake Via SPI Reg Read,3E00000F"}},
        {M, "LPM Configuration", {"LPM.cell.4", "LPM.Write"}, {0x1F00001F}, {}},
        // Wetting levels: every input starts at 16 mA.
        {Both, "SG Wetting Level 0", {"SG0-7.Write", "SG0-7.Seq", "SG0-7.Read"}, {0x0BDB6DB6, 0x0A000000},
         {"SG0-7 Wet Current Level Reg Write,BDB6DB6"}},
        {Both, "SG Wetting Level 1", {"SG8-13.Write", "SG8-13.Seq", "SG8-13.Read"}, {0x0D036DB6, 0x0C000000},
         {"SG8-13 Wet Current Level Reg Write,D036DB6"}},
        {Both, "SP Wetting Level", {"SP0-7.Write", "SP0-7.Read", "SP0-7.Seq", "bulk.0", "SP0-7.Write"},
         {0x09DB6DB6, 0x08000000, 0x09000000}, {"SP0-7 Wet Current Level Reg Write,9DB6DB6"}},
        {N, "SG Wetting Level 1", {"bulk.7", "SG8-13.Write"}, {0x0D03FFFF}, {}},
        {N, "SG Wetting Level 0", {"SG5.list=2", "SG0-7.Write"}, {0x0BD96DB6}, {}},
        {M, "SP Wetting Level", {"bulk.1", "SP0-7.Write"}, {0x09492492}, {}},
        {M, "SG Wetting Level 0", {"SG1.list=1", "SG0-7.Write"}, {0x0BDB6D96}, {}},
        // "Set all to 8mA", pressed again and again, never reaches data bit 18.
        {N, "SG Wetting Level 1", {"bulk.2", "bulk.2", "bulk.2", "SG8-13.Write"}, {0x0D012492}, {}},
        {M, "SG Wetting Level 1", {"bulk.1", "bulk.1", "bulk.1", "SG8-13.Write"}, {0x0D012492}, {}},
        // Fuses and test modes as in the first revision, but for Read All.
        {Both, "Fuses", {"FUSE1.cell.0", "FUSE1.cell.2", "FUSE1.Write", "FUSE1.Seq"}, {0xCF000038, 0xD5000001, 0xD3000005},
         {"Fuse 1 Reg Write,D3000005"}},
        {Both, "Fuses", {"FUSE3.Read", "FUSE4.Read", "MIRROR.Read", "burn.Seq"}, {0xCF000038, 0xC6000000, 0xC8000000, 0xD4000000},
         {"Burn Fuse,CF00003D"}},
        {Both, "Test Mode 0", {"readAll", "intPulse", "passcodes", "leaveTm"},
         {0x3E000000, 0x3E000000, 0x42000000, 0x42000000, 0x47000000, 0x814D8A2F, 0x8119C6E3, 0x817B0352, 0x81000000}, {}},
        {Both, "Test Mode 0", {"TM1.Read", "TM1.cell.0", "TM1.cell.1", "TM1.Write", "TM0.Read"}, {0x82000000, 0x83000003, 0x80000000}, {}},
        {Both, "Test Mode 1", {"TM8.Read", "TM13.cell.4", "TM13.Write"}, {0x90000000, 0x9F000010}, {}},
        {Both, "Test Mode 2", {"FADDR.Read", "FCELL.Read"}, {0xD0000000, 0xD6000000}, {}},
    };
    // Every case is tried against every build and skipped unless its mask holds that build's bit:
    // the device "Norvane" maps to N (1), any other device to M (2), and Both (3) holds both.
    for (const WordCase& c : cases) {
        for (const Build& build : Builds()) {
            if (!(c.builds & (QLatin1String(build.device) == QLatin1String("Norvane") ? N : M)))
                continue;
            // The trace names the build, the group and the first action, because one case runs
            // once per build.
            SCOPED_TRACE(std::string(build.device) + " " + c.group + ": " + c.actions.front());
            SetUp();
            auto view = OpenView(build, QLatin1String(c.group));
            // The reset comes after the view is opened, so only words sent by the scripted actions
            // are compared.
            FakeHost::Reset();
            for (const std::string& a : c.actions)
                Act(view.get(), a);
            // The whole sequence is compared, so an extra, missing or reordered word fails the
            // case.
            EXPECT_EQ(FakeHost::Words(), c.words);
            // Steps read "name,hex", and the hex drops leading zeros; for example 0x0D036DB6 is
            // recorded as "D036DB6" and a zero word as "0".
            EXPECT_EQ(Module().SequenceSteps(), c.steps);
        }
    }
}

// A "reply X" action feeds hex X back. Replies answer pending words in send order: after
// STATUS.Read and FAULT.Read, one reply of 3 paints STATUS and leaves FAULT at 0.
struct PaintCase
{
    const char* group;
    std::vector<std::string> actions;
    std::vector<std::uint32_t> cellsAfter; // every register's cells, in table order
};

TEST_F(NorvaneViewsTest, RepliesPaintTheRegisterThatWasRead)
{
    // Replies are cut to the register's width. FFFFFFFF gives 0x3FFF in the 14-cell Configuration
    // and 0x3FFFF in the 18-cell SG Wetting Level 1, Amux's C1 paints 0x41 and LPM's 1A5 paints
    // 0xA5. Replies to readAll and wake paint nothing. FUSE3.Read sends two words, so its first
    // reply (38) paints nothing and the second (2D) lands in register 3.
    const PaintCase cases[] = {
        {"Commands", {"STATUS.Read", "reply 00400000"}, {0x400000, 0}},
        {"Commands", {"FAULT.Read", "reply 00001001"}, {0, 0x1001}},
        {"Commands", {"STATUS.Read", "FAULT.Read", "reply 00000003"}, {0x3, 0}},
        {"Commands", {"readAll", "reply FFFFFFFF", "wake", "reply FFFFFFFF"}, {0, 0}},
        {"LPM Comp Only", {"SP.Read", "reply FFFFFFFF"}, {0, 0xFF}},
        {"LPM Comp Only", {"SG.Read", "reply FFFFFFFF"}, {0x3FFF, 0}},
        // A write whose reply is still to come, then a read: each reply answers its own word.
        {"LPM Comp Only", {"SG.cell.1", "SG.Write", "SP.Read", "reply 00000002", "reply 00000005"}, {0x2, 0x5}},
        {"Configuration", {"CONFIG.Read", "reply FFFFFFFF"}, {0x3FFF}},
        {"Amux", {"channel.list=3", "AMUX.Read", "reply 000000C1"}, {0x41}},
        {"LPM Configuration", {"LPM.Read", "reply 000001A5"}, {0xA5}},
        {"SG Wetting Level 1", {"SG8-13.Read", "reply FFFFFFFF"}, {0x3FFFF}},
        {"SP Wetting Level", {"SP0-7.Read", "reply 00123456"}, {0x123456}},
        {"Fuses", {"FUSE3.Read", "reply 00000038", "reply 0000002D"}, {0, 0, 0, 0x2D, 0, 0, 0, 0}},
        {"Test Mode 2", {"FST.Read", "FDATA.Read", "reply 000000FF"}, {0xFF, 0, 0xFF, 0, 0}},
    };
    // Unlike the word cases, every paint case runs on both builds.
    for (const Build& build : Builds()) {
        for (const PaintCase& c : cases) {
            SCOPED_TRACE(std::string(build.device) + " " + c.group + ": " + c.actions.front());
            SetUp();
            auto view = OpenView(build, QLatin1String(c.group));
            for (const std::string& a : c.actions)
                Act(view.get(), a);
            EXPECT_EQ(cellsOf(view.get()), c.cellsAfter);
            // Besides the register values, each cell widget must show the same bit the model
            // holds. Cell returns null for a bit with no widget, and those bits are skipped.
            for (int r = 0; r < view->Model().RegisterCount(); ++r)
                for (int bit = 0; bit < view->Model().Spec().regs[r].Width(); ++bit)
                    if (CColorStatic* cell = view->Cell(r, bit)) {
                        EXPECT_EQ(cell->IsSet(), view->Model().Bit(r, bit)) << r << "/" << bit;
                    }
        }
    }
}

// Every channel of each build's list, chosen: the code it paints into cells 0..5, cell 6 kept.
TEST_F(NorvaneViewsTest, AmuxChannelListsAndCodes)
{
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        // This flag is what separates the lists: only the build that has it lists codes 23 and 24
        // after SP7's 22.
        const bool norvane = build.config.amuxHasTempAndSg5;
        std::vector<std::pair<QString, std::uint32_t>> expected = {{"All Functions Disabled", 0}};
        // SG n carries code 1 + n (SG13 gives 14) and SP n carries 15 + n (SP7 gives 22), while
        // code 0 disables all functions.
        for (int n = 0; n < 14; ++n)
            expected.push_back({QStringLiteral("Voltage at SG%1").arg(n), std::uint32_t(1 + n)});
        for (int n = 0; n < 8; ++n)
            expected.push_back({QStringLiteral("Voltage at SP%1").arg(n), std::uint32_t(15 + n)});
        if (norvane) {
            expected.push_back({"Device internal temp sensor voltage", 23});
            expected.push_back({"Voltage at SG5 terminal / 6", 24});
        }
        // These entries are listed only when the build's own marker exists. The four "N/A" rows
        // all carry code 36, so choosing any of them paints the same value.
        const std::vector<std::pair<QString, std::uint32_t>> testMode = {
            {"V2p5a (2.5v analog supply)", 32}, {"V2p5d (2.5 digital supply)", 33}, {"Band Gap voltage", 34},
            {"4v Reference voltage", 35}, {"N/A", 36}, {"N/A", 36}, {"N/A", 36}, {"N/A", 36},
            {"3.1v Reference voltage", 40}, {"Vptat", 41}};

        // Three runs: no marker, the other build's marker (which must add nothing), and the
        // build's own marker (which adds the test-mode entries).
        for (const char* marker : {static_cast<const char*>(nullptr), build.otherMarker, build.marker}) {
            SCOPED_TRACE(marker ? marker : "no marker");
            SetUp();
            // The file is created before OpenView, and the expected list is compared to the one
            // the view has after opening.
            if (marker)
                CreateMarker(marker);
            auto list = expected;
            if (marker == build.marker)
                list.insert(list.end(), testMode.begin(), testMode.end());
            auto view = OpenView(build, QStringLiteral("Amux"));
            auto* combo = view->findChild<QComboBox*>(QStringLiteral("channel.list"));
            ASSERT_EQ(combo->count(), int(list.size()));
            EXPECT_EQ(combo->currentIndex(), 0);
            // ASETT is set first, so every chosen code must keep bit 6 set: Value(0) must be 0x40
            // | code, and SP0's code 15 gives 0x4F.
            Act(view.get(), "asett.1");
            for (int i = 0; i < int(list.size()); ++i) {
                EXPECT_EQ(combo->itemText(i), list[i].first) << i;
                Act(view.get(), "channel.list=" + std::to_string(i));
                EXPECT_EQ(view->Model().Value(0), 0x40u | list[i].second) << i;
            }
            if (marker == build.marker) {
                FakeHost::Reset();
                // Vptat is code 41 (0x29); with ASETT's 0x40 that makes 0x69, the low byte of the
                // write word 0x3B000069.
                Act(view.get(), "AMUX.Write"); // "Vptat" with "Iwet"
                EXPECT_EQ(FakeHost::Words(), std::vector<std::uint32_t>{0x3B000069});
            }
        }
    }
}

TEST_F(NorvaneViewsTest, LpmTimeListsAndCodes)
{
    const QStringList pollTexts = {"3ms",  "6ms",  "12ms", "24ms", "32ms",       "36ms", "40ms", "44ms",
                                   "48ms", "52ms", "56ms", "60ms", "64ms (def)", "68ms", "76ms", "128ms"};
    // Poll codes do not follow list order: 32ms to 44ms take codes 8 to 11, 48ms takes 4 and 128ms
    // takes 7, so index and code differ for most entries.
    const std::uint32_t pollCodes[] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 12, 13, 14, 15, 5, 6, 7};
    const QStringList intTexts = {"Off (def)", "4ms",  "6ms",   "8ms",   "12ms",  "16ms",  "24ms",  "32ms",
                                  "48ms",      "64ms", "96ms",  "128ms", "192ms", "256ms", "384ms", "512ms"};
    // Interrupt codes interleave: even list positions take codes 0 to 7 and odd ones 8 to 15, so
    // 4ms at index 1 is code 8 and 6ms at index 2 is code 1.
    const std::uint32_t intCodes[] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        SetUp();
        auto view = OpenView(build, QStringLiteral("LPM Configuration"));
        auto* poll = view->findChild<QComboBox*>(QStringLiteral("pollTime.list"));
        ASSERT_NE(poll, nullptr);
        // The default index 12 is "64ms (def)", whose code 15 is the starting register value 0x0F.
        EXPECT_EQ(poll->currentIndex(), 12);
        EXPECT_EQ(view->Model().Value(0), 0x0Fu);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(poll->itemText(i), pollTexts[i]);
            Act(view.get(), "pollTime.list=" + std::to_string(i));
            EXPECT_EQ(view->Model().Value(0), pollCodes[i]) << i;
        }
        auto* interrupt = view->findChild<QComboBox*>(QStringLiteral("intTimer.list"));
        // Builds without lpmHasIntTimerAndWake have no interrupt list and no wake buttons, so only
        // the poll list is checked for them.
        if (!build.config.lpmHasIntTimerAndWake) {
            // Only clicks change the interrupt-timer cells; there is no wake-up command.
            EXPECT_EQ(interrupt, nullptr);
            EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("wake")), nullptr);
            EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("wake.Seq")), nullptr);
            continue;
        }
        ASSERT_NE(interrupt, nullptr);
        EXPECT_EQ(interrupt->currentIndex(), 0);
        // The list's parent widget carries the group title, so the list must sit inside the
        // "Interrupt Timer (ms)" group.
        EXPECT_EQ(interrupt->parentWidget()->property("title").toString(), QStringLiteral("Interrupt Timer (ms)"));
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(interrupt->itemText(i), intTexts[i]);
            Act(view.get(), "intTimer.list=" + std::to_string(i));
            // Interrupt codes sit above bit 4, so shifting drops the poll code the first loop left
            // in the low four bits, which is 7 after its last pass.
            EXPECT_EQ(view->Model().Value(0) >> 4, intCodes[i]) << i;
        }
    }
}

// Level lists: the build's levels and codes; the bulk buttons paint every input and, in
// Morvell, also move every list; nothing else moves a list.
TEST_F(NorvaneViewsTest, WettingLevelListsAndBulkButtons)
{
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        // levelCodeStep 2 marks the four-level build, whose codes are 0, 2, 4 and 6; the
        // eight-level build steps by 1.
        const bool four = build.config.levelCodeStep == 2;
        const QStringList texts = four ? QStringList{"2mA", "8ma", "12ma", "16ma"}
                                       : QStringList{"2mA", "6ma", "8ma", "10ma", "12ma", "14ma", "16ma", "20ma"};
        const QStringList bulk = four ? QStringList{"Set all to 2mA", "Set all to 8mA", "Set all to 12mA", "Set all to 16mA"}
                                      : QStringList{"Set all to 2mA",  "Set all to 6mA",  "Set all to 8mA",
                                                    "Set all to 10mA", "Set all to 12mA", "Set all to 14mA",
                                                    "Set all to 16mA", "Set all to 20mA"};
        SetUp();
        auto view = OpenView(build, QStringLiteral("SG Wetting Level 1"));
        QList<QComboBox*> lists;
        for (int k = 8; k < 14; ++k)
            lists << view->findChild<QComboBox*>(QStringLiteral("SG%1.list").arg(k));
        ASSERT_EQ(lists.size(), 6);
        for (QComboBox* list : lists) {
            ASSERT_NE(list, nullptr);
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            EXPECT_EQ(items, texts);
            EXPECT_EQ(list->currentText(), QStringLiteral("16ma"));
        }
        for (int p = 0; p < texts.size(); ++p) {
            Act(view.get(), "SG13.list=" + std::to_string(p));
            // Each SG owns a 3-bit field and SG13's is the sixth, at bits 15 to 17, so list
            // position p writes p * step there. "16ma" is code 6 in both builds (p = 3 stepping by
            // 2, p = 6 stepping by 1), so both start at 0x36DB6.
            EXPECT_EQ(view->Model().Value(0) >> 15, std::uint32_t(p * build.config.levelCodeStep)) << p;
        }
        QStringList captions;
        for (int i = 0; i < bulk.size(); ++i)
            captions << view->findChild<QAbstractButton*>(QStringLiteral("bulk.%1").arg(i))->text();
        EXPECT_EQ(captions, bulk);
        EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("bulk.%1").arg(bulk.size())), nullptr);

        Act(view.get(), "SG8.list=0");
        Act(view.get(), "bulk.1"); // 6 mA or 8 mA
        const std::uint32_t code = four ? 2 : 1;
        // 0x9249 sets bit 0 of each of the six 3-bit fields (bits 0, 3, 6, 9, 12 and 15), so code
        // * 0x9249 repeats the code in all six fields; 2 * 0x9249 = 0x12492, the value in the
        // repeated "8mA" word case.
        EXPECT_EQ(view->Model().Value(0), code * 0x9249u);
        // In the four-level build the bulk button also moves every list to index 1 ("8ma"). In the
        // eight-level build the lists stay put: SG8 keeps the 0 chosen above and SG9 keeps "16ma".
        EXPECT_EQ(lists[0]->currentIndex(), four ? 1 : 0);
        EXPECT_EQ(lists[1]->currentText(), four ? QStringLiteral("8ma") : QStringLiteral("16ma"));
        // Moving a list paints nothing; replies and cell clicks move no list.
        Act(view.get(), "SG8-13.cell.0");
        Act(view.get(), "SG8-13.Read");
        Act(view.get(), "reply 00000000");
        // The zero reply replaces both the bulk code and the clicked cell.
        EXPECT_EQ(view->Model().Value(0), 0u);
        EXPECT_EQ(lists[1]->currentText(), four ? QStringLiteral("8ma") : QStringLiteral("16ma"));
    }
}

// What the Morvell forms lack; the cells are still there and are sent as they stand.
TEST_F(NorvaneViewsTest, MorvellLeavesOutItsMissingControls)
{
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        // Morvell is recognised by lacking the AMUX group in its Configuration form.
        const bool morvell = !build.config.configHasAmuxGroup;
        auto config = OpenView(build, QStringLiteral("Configuration"));
        EXPECT_EQ(config->findChild<QRadioButton*>(QStringLiteral("amuxConfig.0")) == nullptr, morvell);
        // Morvell captions cells 8 and 9 "X" but keeps them, so the word case that clicks
        // CONFIG.cell.9 still sends 0x03000AFF, bit 9 added to 0x8FF.
        EXPECT_EQ(config->Cell(0, 8)->GetWindowText(), morvell ? QStringLiteral("X") : QStringLiteral("A CONFIG 0"));
        EXPECT_EQ(config->Cell(0, 9)->GetWindowText(), morvell ? QStringLiteral("X") : QStringLiteral("A CONFIG 1"));
        // The three extra radio buttons in Norvane are amuxConfig.0 to amuxConfig.2, the ones the
        // Norvane-only word case drives.
        EXPECT_EQ(config->findChildren<QRadioButton*>().size(), morvell ? 8 : 11);
        auto wet = OpenView(build, QStringLiteral("SP Wetting Level"));
        EXPECT_EQ(wet->findChild<QComboBox*>(QStringLiteral("SP7.list"))->count(), morvell ? 4 : 8);
        EXPECT_EQ(wet->Model().Spec().bulk.size(), morvell ? 4u : 8u);
    }
}

TEST_F(NorvaneViewsTest, CaptionsOfTheRowsThatDiffer)
{
    struct Row
    {
        const char* group;
        int reg;
        // The captions are read from each build's spec, not from a view, and the same expected row
        // is checked for both builds.
        const char* captions; // joined with '|'; a cell that is not shown is empty
    } rows[] = {
        {"Commands", 0,
         "SG0|SG1|SG2|SG3|SG4|SG5|SG6|SG7|SG8|SG9|SG10|SG11|SG12|SG13|SP0|SP1|SP2|SP3|SP4|SP5|SP6|SP7|intflg|"
         "Fault Status"},
        {"Commands", 1, "POR|SPI Wake|WAKE_B Wake|INT_B Wake|OT|Temp Flag|VBATP OV|VBATP UV||Hash Fault|SPI Error||intflg"},
        {"Tristate", 0, "SG0|SG1|SG2|SG3|SG4|SG5|SG6|SG7|SG8|SG9|SG10|SG11|SG12|SG13"},
        {"Tristate", 1, "SP0|SP1|SP2|SP3|SP4|SP5|SP6|SP7"},
        {"Amux", 0, "ASEL 0|ASEL 1|ASEL 2|ASEL 3|ASEL 4|ASEL 5|ASETT 0"},
        {"SG Wetting Level 1", 0,
         "SG8 Bit 0|SG8 Bit 1|SG8 Bit 2|SG9 Bit 0|SG9 Bit 1|SG9 Bit 2|SG10 Bit 0|SG10 Bit 1|SG10 Bit 2|SG11 Bit 0|"
         "SG11 Bit 1|SG11 Bit 2|SG12 Bit 0|SG12 Bit 1|SG12 Bit 2|SG13 Bit 0|SG13 Bit 1|SG13 Bit 2"},
    };
    for (const Build& build : Builds())
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(build.device) + " " + row.group);
            const ViewSpec spec = SpecOf(QLatin1String(row.group))(build.config);
            QStringList got;
            for (const QString& c : spec.regs.at(row.reg).captions)
                got << c;
            EXPECT_EQ(got.join(QLatin1Char('|')), QLatin1String(row.captions));
        }
    auto sp = OpenView(Builds().front(), QStringLiteral("SP Wetting Level"));
    // The widget caption breaks before the bit number with CR LF. Cell 23 is the last of 8 SPs
    // times 3 bits, hence SP7 bit 2, and its object name follows "<key>.cell.<bit>".
    EXPECT_EQ(sp->Cell(0, 23)->GetWindowText(), QStringLiteral("SP7 Bit\r\n 2"));
    EXPECT_EQ(sp->Cell(0, 23)->objectName(), QStringLiteral("SP0-7.cell.23"));
}

// Forms of every view, and one address meaning one register in each build.
TEST_F(NorvaneViewsTest, FormsAndTheRegisterMap)
{
    // One form id per mapped group, in MappedGroups (Table) order; the size check below catches a
    // group added to Table without a form here.
    const int forms[] = {2285, 2286, 2301, 2303, 2304, 2308, 2287, 2290, 2292, 2314, 2291, 2295,
                         2293, 2294, 2306, 2284, 2297, 2309, 2310, 2311, 2288, 2298, 2307, 2312};
    ASSERT_EQ(MappedGroups().size(), qsizetype(std::size(forms)));
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        EXPECT_EQ(norvane::BaseViewSpec(build.config).formId, 2283);
        std::map<int, std::set<QString>> titlesByRead;
        for (int g = 0; g < MappedGroups().size(); ++g) {
            const ViewSpec spec = SpecOf(MappedGroups()[g])(build.config);
            EXPECT_EQ(spec.formId, forms[g]) << MappedGroups()[g].toStdString();
            for (const RegisterSpec& r : spec.regs) {
                SCOPED_TRACE(r.title.toStdString());
                // Read bytes are even, and each write byte is the read byte plus one. Registers
                // with a negative write byte, and those whose key starts with FUSE, are exempt
                // from the second rule.
                EXPECT_EQ(r.readByte % 2, 0);
                if (r.writeByte >= 0 && !r.key.startsWith(QLatin1String("FUSE"))) {
                    EXPECT_EQ(r.writeByte, r.readByte + 1);
                }
                titlesByRead[r.readByte].insert(r.title);
            }
        }
        for (const auto& [read, titles] : titlesByRead) {
            // 0xD4 is the only read byte shared by two titles; every other read byte must map to
            // exactly one register title in each build.
            if (read == 0xD4) { // the fuse mirror, in the fuse view and in Test Mode 2
                EXPECT_EQ(titles, (std::set<QString>{"FUSE Parity and Lock", "Fuse Mirror"}));
            } else {
                EXPECT_EQ(titles.size(), 1u) << "read byte " << read;
            }
        }
    }
}

// The step names the views record are entries of the build's 150-entry table, so a sequence
// file names its steps as every view and the runner do.
TEST_F(NorvaneViewsTest, StepNamesComeFromTheLabelTable)
{
    // The expected names are the second revision's kSecondRevisionCount entries, looked up one by
    // one.
    QStringList table;
    for (int i = 0; i < SwitchLabels::kSecondRevisionCount; ++i)
        table << SwitchLabels::At(SwitchLabels::Revision::Second, i);
    int names = 0;
    for (const Build& build : Builds())
        for (const QString& group : MappedGroups()) {
            const ViewSpec spec = SpecOf(group)(build.config);
            for (const RegisterSpec& r : spec.regs)
                if (!r.seqName.isEmpty()) {
                    EXPECT_TRUE(table.contains(r.seqName)) << r.seqName.toStdString();
                    ++names;
                }
            for (const CommandSpec& c : spec.commands)
                if (!c.seqName.isEmpty()) {
                    EXPECT_TRUE(table.contains(c.seqName)) << c.seqName.toStdString();
                    ++names;
                }
        }
    // This guards against a pass with almost nothing checked: across both builds, more than 80
    // step names must have been found in the table.
    EXPECT_GT(names, 2 * 40);
}

TEST(NorvaneLabelTest, TheSecondRevisionTable)
{
    const std::pair<int, const char*> entries[] = {
        {0, "All Functions Disabled"}, {1, "Voltage at SG0"}, {14, "Voltage at SG13"}, {15, "Voltage at SP0"},
        {22, "Voltage at SP7"}, {23, "Device internal temp sensor voltage"}, {24, "Voltage at SG5 terminal / 6"},
        {25, "V2p5a (2.5v analog supply)"}, {28, "4v Reference voltage"}, {29, "N/A"}, {32, "N/A"},
        {33, "3.1v Reference voltage"}, {34, "Vptat"}, {35, "Ack Safe Condition"}, {42, "AMUX Reg Write"},
        {76, "SG0-7 Wet Current Level Reg Write"}, {77, "SG8-13 Wet Current Level Reg Write"},
        {78, "SP0-7 Wet Current Level Reg Write"}, {79, "Status Reg Read"}, {80, "Fault Status Reg Read"},
        {94, "Burn Fuse"}, {95, "Fuse 0 Reg Write"}, {105, "Assert Safeb Pin"}, {107, "Wait"},
        {108, "Set Data 0 High"}, {109, "Set Data 0 Low"}, {110, "2mA"}, {111, "6ma"}, {117, "20ma"},
        {118, "3ms"}, {133, "64ms (def)"}, {134, "Off (def)"}, {142, "4ms"}, {149, "512ms"},
    };
    for (auto [index, text] : entries)
        EXPECT_EQ(SwitchLabels::At(SwitchLabels::Revision::Second, index), QLatin1String(text)) << index;
    EXPECT_EQ(SwitchLabels::Count(SwitchLabels::Revision::Second), 150);
    // Both indices just outside the table, 150 and -1, give a null string rather than an empty
    // one.
    EXPECT_TRUE(SwitchLabels::At(SwitchLabels::Revision::Second, 150).isNull());
    EXPECT_TRUE(SwitchLabels::At(SwitchLabels::Revision::Second, -1).isNull());
    // Inputs the chips lack have no entry.
    EXPECT_EQ(SwitchLabels::Position(SwitchLabels::Revision::Second, SwitchLabels::VoltageAtSg0 + 14), -1);
    EXPECT_EQ(SwitchLabels::Position(SwitchLabels::Revision::Second, SwitchLabels::VoltageAtSp0 + 8), -1);
}

// The sequence view of a build is the shared one: its table, and replies reach the runner.
TEST_F(NorvaneViewsTest, TheSequenceViewShowsTheStepsOtherViewsRecord)
{
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        SetUp();
        auto wet = OpenView(build, QStringLiteral("SG Wetting Level 0"));
        Act(wet.get(), "SG0-7.Seq");
        // The sequence view is opened only after another view has recorded a step, and it must
        // list that step. Column 1 holds the step name and column 2 its hex without the leading
        // zero, as recorded.
        auto sequence = OpenView(build, QStringLiteral("Sequencial Commands"));
        ASSERT_NE(sequence->SequenceWidget(), nullptr);
        auto* table = sequence->SequenceWidget()->Table();
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("SG0-7 Wet Current Level Reg Write"));
        EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("BDB6DB6"));
    }
}

} // namespace
