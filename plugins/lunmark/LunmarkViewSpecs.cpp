/*
 * Builds the view descriptions of the Lunmark plug-in from the templatea table builders, all
 * against one chip description, kChip, with 21 SG and 12 SP inputs. Most views are one builder
 * call with their form number. The commands view is put together by hand from three status
 * registers, their sequence words and the chip's command words, and the wetting views go through
 * WetLevelView. Each function builds a new ViewSpec on every call.
 */
#include "LunmarkViewSpecs.h"

#include "LabelTable.h"
#include "SpecBuilders.h"
#include "SwitchViewTables.h"

using namespace templatea;

namespace lunmark {

namespace {

// Shorthand for the caption text that LabelTable holds at the given index.
QString L(int index) { return LabelTable::Text(index); }

// Inputs SG0..SG20 and SP0..SP11.
const SwitchChip kChip{SwitchLabels::Revision::First, 21, 12};

// Every wetting view shares kChip and the same level list from WetLevels; only the form number and
// the registers vary.
ViewSpec WetLevelView(int form, const std::vector<WetRegister>& regs)
{
    return WetLevelTable(form, kChip, regs, WetLevels(kChip, 1, false));
}

} // namespace

ViewSpec CommandsViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2320);
    // Appended to both the SP and SG rows so the two end alike: 12 SP + 10 X + 2 = 24 captions,
    // and 21 SG + 1 X + 2 = 24.
    const Captions tail = Texts({"intflg", "Fault Status"});
    spec.regs.push_back(Register(QStringLiteral("SPSTATUS"), QStringLiteral("Read Status Register SP"), 0x3C, -1,
                                 Numbered(QStringLiteral("SP"), 12) + Captions(10, QStringLiteral("X")) + tail,
                                 ReadButton | SeqButton, L(LabelTable::SpStatusRead)));
    spec.regs.push_back(Register(QStringLiteral("FAULT"), QStringLiteral("Fault Status Register"), 0x42, -1,
                                 Texts({"POR", "SPI Wake", "WAKE_B Wake", "INT_B Wake", "OT", "Temp Flag", "VBATP OV",
                                        "VBATP UV", "x", "Hash Fault", "SPI Error", "x", "intflg"}),
                                 ReadButton | SeqButton, L(LabelTable::FaultStatusRead)));
    spec.regs.push_back(Register(QStringLiteral("SGSTATUS"), QStringLiteral("Read Status Register SG"), 0x3E, -1,
                                 Numbered(QStringLiteral("SG"), 21) + Texts({"X"}) + tail, ReadButton | SeqButton,
                                 L(LabelTable::SgStatusRead)));
    // Every status "> Seq" takes its data bits from the SP status row, whichever register it reads.
    spec.regs[0].seq = SeqWord{0x3C000000, 0, 0xFFF};
    // The indices follow the push order above: 0 is SPSTATUS, 1 FAULT, 2 SGSTATUS, so reordering
    // the pushes would pair these words with other rows. Each word's top byte repeats its
    // register's address, as 0x42 in 0x42000000.
    spec.regs[1].seq = SeqWord{0x42000000, 0, 0xFFF};
    spec.regs[2].seq = SeqWord{0x3E000000, 0, 0xFFF};
    // Two words per status register in push order (SP, FAULT, SG), then 0x3C000000 once more as a
    // separate argument.
    spec.commands = ChipCommands(kChip, {0x3C000000, 0x3C000000, 0x42000000, 0x42000000, 0x3E000000, 0x3E000000},
                                 0x3C000000);
    return spec;
}

ViewSpec ConfigViewSpec() { return ConfigTable(2321, kChip, true); }
ViewSpec SgtristateViewSpec() { return BitRegisterTable(2336, BitRegisterKind::Tristate, kChip); }
ViewSpec ContWetEnViewSpec() { return BitRegisterTable(2322, BitRegisterKind::ContWetEnable, kChip); }
ViewSpec IntEnViewSpec() { return BitRegisterTable(2325, BitRegisterKind::InterruptEnable, kChip); }
ViewSpec WakeupViewSpec() { return BitRegisterTable(2349, BitRegisterKind::WakeupEnable, kChip); }
ViewSpec CompOnlyViewSpec() { return BitRegisterTable(2326, BitRegisterKind::CompOnly, kChip); }
ViewSpec LpmVtLevelViewSpec() { return BitRegisterTable(2330, BitRegisterKind::LpmVtLevel, kChip); }
ViewSpec LpmPollLevelViewSpec() { return BitRegisterTable(2328, BitRegisterKind::LpmPollLevel, kChip); }
ViewSpec LpmSlowPollViewSpec() { return BitRegisterTable(2329, BitRegisterKind::LpmSlowPoll, kChip); }
ViewSpec LpmDebounceViewSpec() { return BitRegisterTable(2341, BitRegisterKind::LpmDebounce, kChip); }

ViewSpec SgWetLevel0ViewSpec()
{
    // Inputs 0 to 7; with 8 to 15 and the five from 16, the three SG views cover 8 + 8 + 5 = 21
    // inputs, kChip's SG count.
    return WetLevelView(2338, {WetRegister{"SG0-7", "Wetting Current Level 0 Register SG", 0x0A, "SG", 0, 8, LabelTable::Sg07WetWrite}});
}

ViewSpec SgWetLevel1ViewSpec()
{
    return WetLevelView(2339, {WetRegister{"SG8-15", "Wetting Current Level 1 Register SG", 0x0C, "SG", 8, 8, LabelTable::Sg815WetWrite}});
}

ViewSpec SgWetLevel2ViewSpec()
{
    // Paints its cells from a reply like the other wetting views.
    return WetLevelView(999, {WetRegister{"SG16-20", "Wetting Current Level 2 Register SG", 0x0E, "SG", 16, 5, LabelTable::Sg1620WetWrite}});
}

ViewSpec SpWetLevelViewSpec()
{
    // Both SP registers go on one form: 8 inputs from 0 and 4 from 8 make kChip's 12.
    return WetLevelView(2343, {WetRegister{"SP0-7", "Wetting Current Level 0 SP", 0x08, "SP", 0, 8, LabelTable::Sp07WetWrite},
                               WetRegister{"SP8-11", "Wetting Current Level 1 SP", 0x10, "SP", 8, 4, LabelTable::Sp811WetWrite}});
}

ViewSpec LpmConfigViewSpec() { return LpmConfigTable(2327, kChip, true); }
ViewSpec AmuxViewSpec() { return AmuxTable(2319, kChip, true, MarkerFile()); }
// Takes the first four words of the commands view's list: the SP word twice, then the FAULT word
// twice.
ViewSpec TmViewSpec() { return TestMode0Table(2344, {0x3C000000, 0x3C000000, 0x42000000, 0x42000000}); }
ViewSpec TestMode1ViewSpec() { return TestMode1Table(2345); }
ViewSpec TestMode2ViewSpec() { return TestMode2Table(2346); }
ViewSpec FuseViewSpec() { return FuseTable(2323, kChip); }

// The inert forms: creatable, and nothing more.
ViewSpec SgConfigViewSpec() { return ViewSpec::Form(2333); }
ViewSpec SpConfigViewSpec() { return ViewSpec::Form(2342); }
ViewSpec TmSupport0ViewSpec() { return ViewSpec::Form(2347); }

} // namespace lunmark
