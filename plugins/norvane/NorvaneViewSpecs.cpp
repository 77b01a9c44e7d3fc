/*
 * Gives each group view its ViewSpec: a form number and, for views with registers, a table made by
 * the shared builders from one chip description, kChip. Only the configuration, LPM configuration,
 * Amux and three wetting-level specs read the BuildConfig, so the two builds differ only there
 * within this file; the rest take it unnamed. The commands view and test mode 0 both read through
 * the same four-word kReadAll sequence.
 */
#include "NorvaneViewSpecs.h"

#include "SpecBuilders.h"
#include "SwitchViewTables.h"

using namespace templatea;

namespace norvane {

namespace {

// Inputs SG0..SG13 and SP0..SP7 in both builds.
const SwitchChip kChip{SwitchLabels::Revision::Second, 14, 8};

// One status register: status twice, then the fault status twice.
const Words kReadAll = {0x3E000000, 0x3E000000, 0x42000000, 0x42000000};

// Passes the single register as a one-item list and builds the level choices from the build. With
// levelCodeStep 2, as in Morvell, the level at position 3 gets code 6.
ViewSpec WetLevelView(int form, const BuildConfig& build, const WetRegister& reg)
{
    return WetLevelTable(form, kChip, {reg}, WetLevels(kChip, build.levelCodeStep, build.bulkMovesLists));
}

} // namespace

ViewSpec BaseViewSpec(const BuildConfig&) { return ViewSpec::Form(2283); }

// STATUS has 24 cells: SG0..SG13, SP0..SP7, then intflg and Fault Status. FAULT has 13, with empty
// captions at indexes 8 and 11. The read codes of the two registers, 0x3E and 0x42, are the top
// bytes of the kReadAll words.
ViewSpec CommandsViewSpec(const BuildConfig&)
{
    ViewSpec spec = ViewSpec::Form(2285);
    spec.regs.push_back(Register(QStringLiteral("STATUS"), QStringLiteral("Read Status Register"), 0x3E, -1,
                                 Numbered(QStringLiteral("SG"), 14) + Numbered(QStringLiteral("SP"), 8)
                                     + Texts({"intflg", "Fault Status"}),
                                 ReadButton | SeqButton, kChip.Label(SwitchLabels::StatusRead)));
    // Bits 8 and 11 have no cell.
    spec.regs.push_back(Register(QStringLiteral("FAULT"), QStringLiteral("Fault Status Register"), 0x42, -1,
                                 Texts({"POR", "SPI Wake", "WAKE_B Wake", "INT_B Wake", "OT", "Temp Flag", "VBATP OV",
                                        "VBATP UV"})
                                     + Captions{QString()} + Texts({"Hash Fault", "SPI Error"}) + Captions{QString()}
                                     + Texts({"intflg"}),
                                 ReadButton | SeqButton, kChip.Label(SwitchLabels::FaultStatusRead)));
    // Both "> Seq" words take their data bits from status cells 0..7 (SG0..SG7 as shown).
    spec.regs[0].seq = SeqWord{0x3E000000, 0, 0xFF};
    // regs[0] is STATUS and regs[1] is FAULT only because of the push order above; swapping the
    // pushes would swap their seq words.
    spec.regs[1].seq = SeqWord{0x42000000, 0, 0xFF};
    // The separate 0x3E000000 is the STATUS read word, the same word that opens kReadAll.
    spec.commands = ChipCommands(kChip, kReadAll, 0x3E000000);
    return spec;
}

ViewSpec ConfigViewSpec(const BuildConfig& build) { return ConfigTable(2286, kChip, build.configHasAmuxGroup); }

ViewSpec SgtristateViewSpec(const BuildConfig&) { return BitRegisterTable(2301, BitRegisterKind::Tristate, kChip); }
ViewSpec ContWetEnViewSpec(const BuildConfig&) { return BitRegisterTable(2287, BitRegisterKind::ContWetEnable, kChip); }
ViewSpec IntEnViewSpec(const BuildConfig&) { return BitRegisterTable(2290, BitRegisterKind::InterruptEnable, kChip); }
ViewSpec WakeupViewSpec(const BuildConfig&) { return BitRegisterTable(2314, BitRegisterKind::WakeupEnable, kChip); }
ViewSpec CompOnlyViewSpec(const BuildConfig&) { return BitRegisterTable(2291, BitRegisterKind::CompOnly, kChip); }
ViewSpec LpmVtLevelViewSpec(const BuildConfig&) { return BitRegisterTable(2295, BitRegisterKind::LpmVtLevel, kChip); }
ViewSpec LpmPollLevelViewSpec(const BuildConfig&) { return BitRegisterTable(2293, BitRegisterKind::LpmPollLevel, kChip); }
ViewSpec LpmSlowPollViewSpec(const BuildConfig&) { return BitRegisterTable(2294, BitRegisterKind::LpmSlowPoll, kChip); }
ViewSpec LpmDebounceViewSpec(const BuildConfig&) { return BitRegisterTable(2306, BitRegisterKind::LpmDebounce, kChip); }

ViewSpec SgWetLevel0ViewSpec(const BuildConfig& build)
{
    // The three wetting registers split the inputs by first index and count. SG runs from 0 for 8
    // here and from 8 for 6 below, which together give SG0..SG13, and SP runs from 0 for 8.
    return WetLevelView(2303, build, {"SG0-7", "Wetting Current Level 0 Register SG", 0x0A, "SG", 0, 8, SwitchLabels::Sg07WetWrite});
}

ViewSpec SgWetLevel1ViewSpec(const BuildConfig& build)
{
    return WetLevelView(2304, build, {"SG8-13", "Wetting Current Level 1 Register SG", 0x0C, "SG", 8, 6, SwitchLabels::Sg813WetWrite});
}

ViewSpec SpWetLevelViewSpec(const BuildConfig& build)
{
    return WetLevelView(2308, build, {"SP0-7", "Wetting Current Level 0 SP", 0x08, "SP", 0, 8, SwitchLabels::Sp07WetWrite});
}

ViewSpec LpmConfigViewSpec(const BuildConfig& build) { return LpmConfigTable(2292, kChip, build.lpmHasIntTimerAndWake); }

ViewSpec AmuxViewSpec(const BuildConfig& build)
{
    return AmuxTable(2284, kChip, build.amuxHasTempAndSg5, QString::fromLatin1(build.markerFile));
}

ViewSpec SequenceViewSpec(const BuildConfig&) { return ViewSpec::Sequence(2297); }
// Test mode 0 reuses kReadAll, so it reads the same four words as the commands view.
ViewSpec TmViewSpec(const BuildConfig&) { return TestMode0Table(2309, kReadAll); }
ViewSpec TestMode1ViewSpec(const BuildConfig&) { return TestMode1Table(2310); }
ViewSpec TestMode2ViewSpec(const BuildConfig&) { return TestMode2Table(2311); }
ViewSpec FuseViewSpec(const BuildConfig&) { return FuseTable(2288, kChip); }

// The inert forms: creatable, and nothing more.
ViewSpec SgConfigViewSpec(const BuildConfig&) { return ViewSpec::Form(2298); }
ViewSpec SpConfigViewSpec(const BuildConfig&) { return ViewSpec::Form(2307); }
ViewSpec TmSupport0ViewSpec(const BuildConfig&) { return ViewSpec::Form(2312); }

} // namespace norvane
